#pragma once

namespace Orvanta {

class Media;
class MediaState;
class Mixer;
class Track;

namespace detail {

// The refusals of a command run without an object it needs (one made with an empty pointer,
// or a clone undone before it ran), thrown before anything changes:
// `OrvantaException` "attempting to use a null media", "attempting to use a null track",
// "attempting to use a null mixer" and "attempting to restore a null media state".
void requireMedia(Media const* media);
void requireTrack(Track const* track);
void requireMixer(Mixer const* mixer);
void requireState(MediaState const* state);

}  // namespace detail
}  // namespace Orvanta
