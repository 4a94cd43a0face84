#pragma once

#include <memory>
#include <vector>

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

  // What a mixer calls in place of `onMixerAddTrack` / `onMixerRemoveTrack`: the same message
  // with the track's media in start order, as the mixer listed them before the change, so that
  // an observer that passes the media on needs no list of its own (and so cannot fail for want
  // of memory once the change is made). By default the plain message, the list unused.
  virtual void onMixerAddTrackWithMedia(std::shared_ptr<Mixer const> mixer,
                                        std::shared_ptr<Track const> track,
                                        std::vector<std::shared_ptr<Media const>> const& medias);
  virtual void onMixerRemoveTrackWithMedia(std::shared_ptr<Mixer const> mixer,
                                           std::shared_ptr<Track const> track,
                                           std::vector<std::shared_ptr<Media const>> const& medias);
};

}  // namespace Orvanta
