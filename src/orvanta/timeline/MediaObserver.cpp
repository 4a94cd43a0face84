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

}  // namespace

// Watches one track and notifies the owner's observers when it notifies.
class MediaObserver::TrackObserver : public Observer {
 public:
  TrackObserver(MediaObserver& owner, std::shared_ptr<Track const> track)
      : owner_(owner), track_(std::move(track)) {
    track_->attach(this);
  }
  TrackObserver(TrackObserver const&) = delete;
  TrackObserver& operator=(TrackObserver const&) = delete;
  ~TrackObserver() override { track_->detach(this); }

  void observerUpdate() override { owner_.notify(); }

  std::shared_ptr<Track const> const& track() const { return track_; }

 private:
  MediaObserver& owner_;
  std::shared_ptr<Track const> track_;
};

// Watches one mixer and brings the watched tracks in line with its tracks when it notifies.
class MediaObserver::MixerObserver : public Observer {
 public:
  MixerObserver(MediaObserver& owner, std::shared_ptr<Mixer const> mixer)
      : owner_(owner), mixer_(std::move(mixer)) {
    mixer_->attach(this);
  }
  MixerObserver(MixerObserver const&) = delete;
  MixerObserver& operator=(MixerObserver const&) = delete;
  ~MixerObserver() override { mixer_->detach(this); }

  void observerUpdate() override { owner_.resynchronise(*mixer_); }

  std::shared_ptr<Mixer const> const& mixer() const { return mixer_; }

 private:
  MediaObserver& owner_;
  std::shared_ptr<Mixer const> mixer_;
};

// Watches the timeline and starts watching its mixer when it notifies.
class MediaObserver::TimelineObserver : public Observer {
 public:
  TimelineObserver(MediaObserver& owner, std::shared_ptr<ObservableTimeline const> timeline)
      : owner_(owner), timeline_(std::move(timeline)) {
    timeline_->timelineSubject().attach(this);
  }
  TimelineObserver(TimelineObserver const&) = delete;
  TimelineObserver& operator=(TimelineObserver const&) = delete;
  ~TimelineObserver() override { timeline_->timelineSubject().detach(this); }

  void observerUpdate() override {
    if (std::shared_ptr<Mixer const> const mixer = owner_.timelineMixer()) {
      owner_.observeMixer(mixer);
    }
  }

 private:
  MediaObserver& owner_;
  std::shared_ptr<ObservableTimeline const> timeline_;
};

MediaObserver::MediaObserver(std::shared_ptr<ObservableTimeline const> timeline)
    : timeline_(std::move(timeline)),
      timelineObserver_(std::make_unique<TimelineObserver>(*this, timeline_)) {
  if (std::shared_ptr<Mixer const> const mixer = timelineMixer()) {
    observeMixer(mixer);
  }
}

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
                                     return observer->mixer() == mixer;
                                   });
  if (watched) {
    return;
  }
  mixerObservers_.push_back(std::make_unique<MixerObserver>(*this, mixer));
  observeTracks(*mixer);
}

void MediaObserver::observeTracks(Mixer const& mixer) {
  for (std::shared_ptr<Track const>& track : tracksOf(mixer)) {
    trackObservers_.push_back(std::make_unique<TrackObserver>(*this, std::move(track)));
  }
}

void MediaObserver::resynchronise(Mixer const& mixer) {
  std::vector<std::shared_ptr<Track const>> const tracks = tracksOf(mixer);
  auto const watches = [this](std::shared_ptr<Track const> const& track) {
    return std::any_of(trackObservers_.begin(), trackObservers_.end(),
                       [&track](std::unique_ptr<TrackObserver> const& observer) {
                         return observer->track() == track;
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
        return std::find(tracks.begin(), tracks.end(), observer->track()) != tracks.end();
      });
  std::vector<std::unique_ptr<TrackObserver>> const dropped(
      std::make_move_iterator(firstDropped), std::make_move_iterator(trackObservers_.end()));
  trackObservers_.erase(firstDropped, trackObservers_.end());
}

}  // namespace Orvanta
