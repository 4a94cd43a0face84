#pragma once

#include <cstddef>

// The concrete media kinds, in the order of the operations of `MediaDispatcher` and
// `ConstMediaDispatcher`, on which implementations outside the library are built. Both
// dispatchers, and anything else that names every kind, are made from this one list, so the
// twins cannot drift apart. The list is applied to a macro X taking one class name, inside
// namespace Orvanta.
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

}  // namespace Orvanta::detail
