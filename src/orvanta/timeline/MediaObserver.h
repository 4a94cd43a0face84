#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/model/Observer.h"
#include "orvanta/model/Subject.h"

namespace Orvanta {

class Mixer;
class ObservableTimeline;
class Track;

// Lets the host watch every media of a timeline through one subject: it notifies its own
// observers each time one of the tracks it watches notifies (once per track notification).
// It watches the tracks of the timeline's mixer, which is the visual mixer when there is one,
// else the audio mixer, else none, and keeps that set current:
//   - when the timeline notifies and its mixer is not watched yet, that mixer and its tracks
//     are watched from then on (a mixer, once watched, stays watched);
//   - when a watched mixer notifies, its new tracks are watched and every watched track that
//     is not among its tracks (whichever mixer it came from) is no longer watched.
// Timeline and mixer notifications change only what is watched; they are not passed on.
//
// Every observer it attaches uses `attach`, so a track change made during a notification
// delay reaches the media observer's observers when the delay ends. It holds shared pointers
// to what it watches, so a removed track lives until the mixer's next notification prunes it.
// The host creates it; nothing in the library does. No lock of its own: the timeline's and
// the mixers' tracks are read under the project's read lock.
class ORVANTA_EXPORT MediaObserver : public OrvObject, public Subject {
 public:
  // Watches `timeline` (not empty) and, when it has a mixer, that mixer and its tracks.
  explicit MediaObserver(std::shared_ptr<ObservableTimeline const> timeline);
  MediaObserver(MediaObserver const&) = delete;
  MediaObserver& operator=(MediaObserver const&) = delete;
  // Detaches from every track, then every mixer, then the timeline.
  ~MediaObserver() override;

 private:
  // Attached to one watched object (a track, a mixer or the timeline) while it lives; hands
  // each notification of it to `observerUpdate`.
  template <typename Watched>
  class Watch;
  using TrackObserver = Watch<Track>;
  using MixerObserver = Watch<Mixer>;
  using TimelineObserver = Watch<ObservableTimeline>;

  // The timeline's visual mixer, else its audio mixer, else empty.
  std::shared_ptr<Mixer const> timelineMixer() const;
  // Starts watching `mixer` and its tracks, unless it is watched already.
  void observeMixer(std::shared_ptr<Mixer const> const& mixer);
  // Watches each track of `mixer` in order (no test for a track watched already).
  void observeTracks(Mixer const& mixer);
  // After `mixer` notified: watches its tracks not watched yet, in order, then stops watching
  // every track that is not among its tracks.
  void resynchronise(Mixer const& mixer);

  // What a notification of a watched object does: a track's is passed on to this observer's
  // observers; a mixer's resynchronises its tracks; the timeline's starts watching its mixer.
  void observerUpdate(Track const& track);
  void observerUpdate(Mixer const& mixer);
  void observerUpdate(ObservableTimeline const& timeline);

  std::shared_ptr<ObservableTimeline const> timeline_;
  std::vector<std::unique_ptr<TrackObserver>> trackObservers_;
  std::vector<std::unique_ptr<MixerObserver>> mixerObservers_;
  std::unique_ptr<TimelineObserver> timelineObserver_;
};

}  // namespace Orvanta
