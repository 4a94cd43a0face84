#pragma once

#include <cstddef>
#include <type_traits>

// The concrete media kinds, in the order of the operations of `MediaDispatcher` and
// `ConstMediaDispatcher`, on which implementations outside the library are built. Both
// dispatchers, the visitor that implements them once (`MediaVisitor`), the kinds' constants
// (`MediaKindOfClass`, answered by `MediaKindBase`) and anything else that names every kind are
// made from this one list, so they cannot drift apart. The list is applied to a macro X taking
// one class name, inside namespace Orvanta.
//
// What each kind is to the rest of the library is its row of the table beside this list
// (MediaKindTable.h): a kind added here without its row does not compile.
#define ORVANTA_MEDIA_KINDS(X) \
  X(UnifiedMedia)              \
  X(TextBox)                   \
  X(StandardVMFile)            \
  X(ScreenVMFile)              \
  X(ScreenIMFile)              \
  X(ImageTransition)           \
  X(IMFile)                    \
  X(Group)                     \
  X(Caption)                   \
  X(Callout)                   \
  X(AudioTransition)           \
  X(AMFile)

namespace Orvanta {

#define ORVANTA_DECLARE_MEDIA_KIND(Kind) class Kind;
ORVANTA_MEDIA_KINDS(ORVANTA_DECLARE_MEDIA_KIND)
#undef ORVANTA_DECLARE_MEDIA_KIND

}  // namespace Orvanta

namespace Orvanta::detail {

// The concrete media kinds, numbered in the order of `ORVANTA_MEDIA_KINDS`.
enum class MediaKind : std::size_t {
#define ORVANTA_MEDIA_KIND_ENUMERATOR(Kind) Kind,
  ORVANTA_MEDIA_KINDS(ORVANTA_MEDIA_KIND_ENUMERATOR)
#undef ORVANTA_MEDIA_KIND_ENUMERATOR
};

#define ORVANTA_COUNT_MEDIA_KIND(Kind) +1
inline constexpr std::size_t kMediaKindCount = 0 ORVANTA_MEDIA_KINDS(ORVANTA_COUNT_MEDIA_KIND);
#undef ORVANTA_COUNT_MEDIA_KIND

// The kind a class of the list is; defined for those classes only, so that naming another
// class does not compile.
template <typename Kind>
struct MediaKindOfClass;

#define ORVANTA_MEDIA_KIND_OF_CLASS(Kind)               \
  template <>                                           \
  struct MediaKindOfClass<Kind> {                       \
    static constexpr MediaKind value = MediaKind::Kind; \
  };
ORVANTA_MEDIA_KINDS(ORVANTA_MEDIA_KIND_OF_CLASS)
#undef ORVANTA_MEDIA_KIND_OF_CLASS

// The kind of the class `Kind` (const or not).
template <typename Kind>
inline constexpr MediaKind kMediaKindOf = MediaKindOfClass<std::remove_const_t<Kind>>::value;

}  // namespace Orvanta::detail
