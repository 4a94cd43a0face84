#pragma once

// The concrete media kinds, in the order of the operations of `MediaDispatcher` and
// `ConstMediaDispatcher`, on which implementations outside the library are built. Both
// dispatchers, and anything else that names every kind, are made from this one list, so the
// twins cannot drift apart. The list is applied to a macro X taking one class name, inside
// namespace Orvanta.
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
