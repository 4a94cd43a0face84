/*
 * Turns the notifications of many tracks into one subject's notifications. Each watched object
 * gets a small observer that attaches on construction, detaches on destruction and forwards to the
 * `observerUpdate` overload for its type. Track updates are passed on, while mixer and timeline
 * updates adjust the lists of observers. Stopping a watch is therefore just destroying its entry.
 */
#include "orvanta/timeline/MediaObserver.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/ObservableTimeline.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

namespace {

// The tracks of `mixer` in order, read while its iterators keep the project read-locked.
std::vector<std::shared_ptr<Track const>> tracksOf(Mixer const& mixer) {
  return std::vector<std::shared_ptr<Track const>>(mixer.trackBegin(), mixer.trackEnd());
}

// The subject a watch attaches to: the object itself, or the timeline's own subject.
template <typename Watched>
Watched const& subjectOf(Watched const& watched) {
  return watched;
}

// Overload resolution prefers this non-template function for a timeline, so attaching and
// detaching both reach the timeline's own subject.
Observable const& subjectOf(ObservableTimeline const& timeline) {
  return timeline.timelineSubject();
}

}  // namespace

// Ties one attachment to an object's lifetime. The subject is handed this object's address, so it
// can be neither copied nor assigned and is held through a unique pointer, which keeps the address
// fixed when the list around it moves.
template <typename Watched>
class MediaObserver::Watch : public Observer {
 public:
  Watch(MediaObserver& owner, std::shared_ptr<Watched const> watched)
      : owner_(owner), watched_(std::move(watched)) {
    subjectOf(*watched_).attach(this);
  }
  Watch(Watch const&) = delete;
  Watch& operator=(Watch const&) = delete;
  // The shared pointer is released after this body has run, so the subject still exists while it
  // is being detached from.
  ~Watch() override { subjectOf(*watched_).detach(this); }

  // The watched type picks the owner's overload at compile time.
  void observerUpdate() override { owner_.observerUpdate(*watched_); }

  std::shared_ptr<Watched const> const& watched() const { return watched_; }

 private:
  MediaObserver& owner_;
  std::shared_ptr<Watched const> watched_;
};

// The timeline observer reads `timeline_`, not the moved-from parameter; this works because
// `timeline_` is declared first in the class and so is initialised first.
MediaObserver::MediaObserver(std::shared_ptr<ObservableTimeline const> timeline)
    : timeline_(std::move(timeline)),
      timelineObserver_(std::make_unique<TimelineObserver>(*this, timeline_)) {
  if (std::shared_ptr<Mixer const> const mixer = timelineMixer()) {
    observeMixer(mixer);
  }
}

// Clearing by hand sets the order: left to themselves, the members would be destroyed in reverse
// declaration order, with the timeline's observer first and the tracks' last.
MediaObserver::~MediaObserver() {
  trackObservers_.clear();
  mixerObservers_.clear();
  timelineObserver_.reset();
}

std::shared_ptr<Mixer const> MediaObserver::timelineMixer() const {
  if (std::shared_ptr<Mixer const> visual = timeline_->visualMixerOfTimeline()) {
    return visual;
  }
  return timeline_->audioMixerOfTimeline();
}

void MediaObserver::observeMixer(std::shared_ptr<Mixer const> const& mixer) {
  bool const watched = std::any_of(mixerObservers_.begin(), mixerObservers_.end(),
                                   [&mixer](std::unique_ptr<MixerObserver> const& observer) {
                                     return observer->watched() == mixer;
                                   });
  if (watched) {
    return;
  }
  mixerObservers_.push_back(std::make_unique<MixerObserver>(*this, mixer));
  observeTracks(*mixer);
}

void MediaObserver::observeTracks(Mixer const& mixer) {
  // The list is a local copy, so its pointers can be moved into the observers instead of being
  // copied.
  for (std::shared_ptr<Track const>& track : tracksOf(mixer)) {
    trackObservers_.push_back(std::make_unique<TrackObserver>(*this, std::move(track)));
  }
}

// Adds before it drops. With A and B watched and the mixer now holding B and C, C is appended
// first, then the partition keeps B and C and moves A to the tail to be dropped.
void MediaObserver::resynchronise(Mixer const& mixer) {
  std::vector<std::shared_ptr<Track const>> const tracks = tracksOf(mixer);
  // Reads the live list, so a track appended earlier in the loop below already counts as watched.
  auto const watches = [this](std::shared_ptr<Track const> const& track) {
    return std::any_of(trackObservers_.begin(), trackObservers_.end(),
                       [&track](std::unique_ptr<TrackObserver> const& observer) {
                         return observer->watched() == track;
                       });
  };
  for (std::shared_ptr<Track const> const& track : tracks) {
    if (!watches(track)) {
      trackObservers_.push_back(std::make_unique<TrackObserver>(*this, track));
    }
  }
  // The observers to drop are moved out first and destroyed (detaching) once the list is
  // whole again.
  auto const firstDropped = std::stable_partition(
      trackObservers_.begin(), trackObservers_.end(),
      [&tracks](std::unique_ptr<TrackObserver> const& observer) {
        return std::find(tracks.begin(), tracks.end(), observer->watched()) != tracks.end();
      });
  // Moving leaves null pointers in the tail, so the erase below destroys no observer; the
  // detaching happens when this local goes out of scope.
  std::vector<std::unique_ptr<TrackObserver>> const dropped(
      std::make_move_iterator(firstDropped), std::make_move_iterator(trackObservers_.end()));
  trackObservers_.erase(firstDropped, trackObservers_.end());
}

void MediaObserver::observerUpdate(Track const& /*track*/) {
  notify();
}

void MediaObserver::observerUpdate(Mixer const& mixer) {
  resynchronise(mixer);
}

void MediaObserver::observerUpdate(ObservableTimeline const& /*timeline*/) {
  if (std::shared_ptr<Mixer const> const mixer = timelineMixer()) {
    observeMixer(mixer);
  }
}

}  // namespace Orvanta
