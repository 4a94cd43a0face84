#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/detail/MediaKinds.h"

namespace Orvanta {

// A kind that no media is and nothing dispatches to: a library dispatcher may declare a further
// `dispatchMedia` overload for it after the twelve below (the track media adders do not).
class StitchedMedia;

// Visitor over the concrete media kinds. Code that holds a media only as `Media` hands a
// dispatcher to `Media::receiveDispatcher`; the media calls back exactly one operation, the
// one that names its own concrete kind, with a shared pointer to itself typed as that kind.
// A screen-recording video reaches the `ScreenVMFile` operation, never the `StandardVMFile`
// one; a screen-recording still the `ScreenIMFile` one, never the `IMFile` one; a group and a
// unified media are dispatched as themselves.
//
// One operation per kind of `ORVANTA_MEDIA_KINDS`, in its order (`UnifiedMedia` first,
// `AMFile` last), on which implementations outside the library are built. Implementers may
// add operations after them. Whatever an operation throws passes unchanged to
// the caller of `receiveDispatcher`.
class ORVANTA_EXPORT MediaDispatcher {
 public:
  virtual ~MediaDispatcher();

#define ORVANTA_DISPATCH_MEDIA_KIND(Kind) \
  virtual void dispatchMedia(std::shared_ptr<Kind> media) = 0;
  ORVANTA_MEDIA_KINDS(ORVANTA_DISPATCH_MEDIA_KIND)
#undef ORVANTA_DISPATCH_MEDIA_KIND
};

}  // namespace Orvanta
