#include "orvanta/commands/detail/RequireReference.h"

#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta::detail {

void requireMedia(Media const* media) {
  if (media == nullptr) {
    throw OrvantaException("attempting to use a null media");
  }
}

void requireTrack(Track const* track) {
  if (track == nullptr) {
    throw OrvantaException("attempting to use a null track");
  }
}

void requireMixer(Mixer const* mixer) {
  if (mixer == nullptr) {
    throw OrvantaException("attempting to use a null mixer");
  }
}

void requireState(MediaState const* state) {
  if (state == nullptr) {
    throw OrvantaException("attempting to restore a null media state");
  }
}

}  // namespace Orvanta::detail
