#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/project/AddMediaGuard.h"

namespace Orvanta {

// The add-media guard that checks. It visits the media by its kind: text boxes, captions,
// callouts and both kinds of transition are accepted; a file media (video, screen-recording
// video or still, image, audio) is accepted when its `Sourceable::source()` is one of the
// bin's sources, that very object; a group hands on every media of its mixer (tracks in order,
// media in start order), so the visit goes depth first and stops at the first refusal.
class ORVANTA_EXPORT RealGuard : public AddMediaGuard {
 public:
  void check(std::shared_ptr<SourceBin const> sourceBin,
             std::shared_ptr<Media const> media) const override;
};

}  // namespace Orvanta
