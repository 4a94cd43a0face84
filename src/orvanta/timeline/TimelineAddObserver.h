#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Media;
class Mixer;
class Timeline;
class Track;

// Implemented by the host and attached to a timeline to hear, synchronously, of every mixer,
// track and media that comes into or leaves the timeline's composition. Additions are told
// from the outside in (the mixer, then each of its tracks, each followed by its media in start
// order), removals from the inside out; each observer hears every message of one change before
// the next observer hears any. A track added to a mixer with media on it is heard as the
// track, each of its media, and then each media once more (once through the timeline's relay
// of the track, once through the mixer's relay of each media).
//
// The calls come on the thread that changes the model, while it holds the project's write
// lock; an implementation must not start a command from them, nor change the model otherwise
// (the timeline reads the mixer and tracks it tells of in place while it tells).
class ORVANTA_EXPORT TimelineAddObserver {
 public:
  virtual ~TimelineAddObserver();

  virtual void onTimelineAddMedia(std::shared_ptr<Timeline> timeline,
                                  std::shared_ptr<Mixer const> mixer,
                                  std::shared_ptr<Track const> track,
                                  std::shared_ptr<Media const> media) = 0;
  virtual void onTimelineAddTrack(std::shared_ptr<Timeline> timeline,
                                  std::shared_ptr<Mixer const> mixer,
                                  std::shared_ptr<Track const> track) = 0;
  virtual void onTimelineAddMixer(std::shared_ptr<Timeline> timeline,
                                  std::shared_ptr<Mixer const> mixer) = 0;
  virtual void onTimelineRemoveMedia(std::shared_ptr<Timeline> timeline,
                                     std::shared_ptr<Mixer const> mixer,
                                     std::shared_ptr<Track const> track,
                                     std::shared_ptr<Media const> media) = 0;
  virtual void onTimelineRemoveTrack(std::shared_ptr<Timeline> timeline,
                                     std::shared_ptr<Mixer const> mixer,
                                     std::shared_ptr<Track const> track) = 0;
  virtual void onTimelineRemoveMixer(std::shared_ptr<Timeline> timeline,
                                     std::shared_ptr<Mixer const> mixer) = 0;
};

}  // namespace Orvanta
