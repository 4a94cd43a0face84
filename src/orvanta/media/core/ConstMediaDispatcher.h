#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/detail/MediaKinds.h"

namespace Orvanta {

// Not a media kind; see MediaDispatcher.h.
class StitchedMedia;

// The twin of `MediaDispatcher` over const media, reached through the const overload of
// `Media::receiveDispatcher`: the same operations in the same order (`ORVANTA_MEDIA_KINDS`),
// each taking a shared pointer to the const kind. Implementers may add operations after the twelve
// (the library's own dispatchers add one for `StitchedMedia`, which nothing reaches).
class ORVANTA_EXPORT ConstMediaDispatcher {
 public:
  virtual ~ConstMediaDispatcher();

#define ORVANTA_DISPATCH_MEDIA_KIND(Kind) \
  virtual void dispatchMedia(std::shared_ptr<Kind const> media) = 0;
  ORVANTA_MEDIA_KINDS(ORVANTA_DISPATCH_MEDIA_KIND)
#undef ORVANTA_DISPATCH_MEDIA_KIND
};

}  // namespace Orvanta
