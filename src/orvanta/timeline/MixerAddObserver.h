#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Media;
class Mixer;
class Track;

// Told by a mixer, synchronously and in the order of attachment, of each track it takes in or
// lets go of and of each media stored on or taken off one of its tracks. `mixer` is always the
// mixer that sends the message, `track` one of its tracks (or the track it just let go of) and
// `media` a media of that track. Additions come outside in (the track, then each of its
// media), removals inside out (each media, then the track); each observer hears all messages
// of one change before the next observer hears any. The timeline implements it and passes the
// messages on to its own observers. Implementations must not notify from these calls.
class ORVANTA_EXPORT MixerAddObserver {
 public:
  virtual ~MixerAddObserver();

  virtual void onMixerAddMedia(std::shared_ptr<Mixer const> mixer,
                               std::shared_ptr<Track const> track,
                               std::shared_ptr<Media const> media) = 0;
  virtual void onMixerAddTrack(std::shared_ptr<Mixer const> mixer,
                               std::shared_ptr<Track const> track) = 0;
  virtual void onMixerRemoveMedia(std::shared_ptr<Mixer const> mixer,
                                  std::shared_ptr<Track const> track,
                                  std::shared_ptr<Media const> media) = 0;
  virtual void onMixerRemoveTrack(std::shared_ptr<Mixer const> mixer,
                                  std::shared_ptr<Track const> track) = 0;
};

}  // namespace Orvanta
