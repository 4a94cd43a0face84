#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"

namespace Orvanta {

class Effect;
class Media;

// A clip that stands for the passage from one clip to the next and carries the one effect
// that makes it: the image transition of visual tracks and the audio transition of audio
// tracks.
class ORVANTA_EXPORT Transition {
 public:
  virtual ~Transition();

  // Where the transition lies on its track.
  virtual Range<OrvTime> transitionRange() const = 0;
  // Its effect; empty while it has none.
  virtual std::shared_ptr<Effect const> transitionEffect() const = 0;
  // The transition as the media it is.
  virtual std::shared_ptr<Media const> transitionMediaRepresentation() const = 0;
};

}  // namespace Orvanta
