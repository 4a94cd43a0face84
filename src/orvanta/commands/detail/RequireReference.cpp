#include "orvanta/commands/detail/RequireReference.h"

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/history/CommandHandler.h"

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

void requireEffect(Effect const* effect) {
  if (effect == nullptr) {
    throw OrvantaException("attempting to use a null effect");
  }
}

void requireEdgeModifiable(EdgeModifiable const* edgeModifiable) {
  if (edgeModifiable == nullptr) {
    throw OrvantaException("attempting to use a null edge modifiable");
  }
}

EdgeModCommandHandler& edgeModHandler(CommandHandler& handler) {
  EdgeModCommandHandler* const edges = handler.edgeModCommandHandler();
  if (edges == nullptr) {
    throw OrvantaException("attempting to use a null edge modification handler");
  }
  return *edges;
}

}  // namespace Orvanta::detail
