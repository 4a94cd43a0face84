#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/project/AddMediaGuard.h"

namespace Orvanta {

// The add-media guard that checks. It sees the media by its kind, as the kind's row of the media
// kinds table says (`detail::MediaKindRow::guard`): text boxes, captions, callouts, both kinds
// of transition and media of no kind (mixer effects) are accepted; a file media (video,
// screen-recording video or still, image, audio) is accepted when its `Sourceable::source()` is
// one of the bin's sources, that very object, and refused otherwise with `OrvantaException`
// "attempting to add a media whose source doesn't belong to the project" (also without a bin);
// a group is seen through the media of its own mixer, each in the mixer's order and at any
// depth, so one refused media inside refuses the group; a unified media is checked inside, its
// audio half and then its visual half, the first refusal ending the check.
class ORVANTA_EXPORT RealGuard : public AddMediaGuard {
 public:
  void check(std::shared_ptr<SourceBin const> sourceBin,
             std::shared_ptr<Media const> media) const override;
};

}  // namespace Orvanta
