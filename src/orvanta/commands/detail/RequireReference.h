#pragma once

#include "orvanta/model/ProjectWriter.h"

namespace Orvanta {

class CommandHandler;
class EdgeModCommandHandler;
class EdgeModifiable;
class Effect;
class Media;
class MediaState;
class Mixer;
class Track;

namespace detail {

// Throws `OrvantaException` with `message`.
[[noreturn]] void refuseNullReference(char const* message);

// The refusal of a command run without an object of type `T` it needs (one made with an empty
// pointer, or a clone undone before it ran), thrown before anything changes.
template <typename T>
struct NullReferenceRefusal {
  void operator()(T const* object) const {
    if (object == nullptr) {
      refuseNullReference(message);
    }
  }

  char const* message;
};

inline constexpr NullReferenceRefusal<Media> requireMedia{"attempting to use a null media"};
inline constexpr NullReferenceRefusal<Track> requireTrack{"attempting to use a null track"};
inline constexpr NullReferenceRefusal<Mixer> requireMixer{"attempting to use a null mixer"};
inline constexpr NullReferenceRefusal<MediaState> requireState{
    "attempting to restore a null media state"};
inline constexpr NullReferenceRefusal<Effect> requireEffect{"attempting to use a null effect"};
inline constexpr NullReferenceRefusal<EdgeModifiable> requireEdgeModifiable{
    "attempting to use a null edge modifiable"};

// The handler's edge-modification handler; `OrvantaException` "attempting to use a null edge
// modification handler" when it has none.
EdgeModCommandHandler& edgeModHandler(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK;

}  // namespace detail
}  // namespace Orvanta
