#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/TimelineAddObserver.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta::testing {

// One message a timeline sent to a host observer: who heard it, which operation ("addMedia",
// "addTrack", "addMixer", "removeMedia", "removeTrack", "removeMixer"), the timeline and the
// objects it named (null where the operation names none).
struct TimelineMessage {
  std::string observer;
  std::string operation;
  Timeline const* timeline = nullptr;
  Mixer const* mixer = nullptr;
  Track const* track = nullptr;
  Media const* media = nullptr;

  bool operator==(TimelineMessage const&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, TimelineMessage const& message) {
  return out << message.observer << " " << message.operation << " timeline " << message.timeline
             << " mixer " << message.mixer << " track " << message.track << " media "
             << message.media;
}

// A host observer of timelines that appends each message it hears to a log it may share with
// other recorders, so that a test sees the order in which several observers were told.
//
//   std::vector<TimelineMessage> log;
//   TimelineAddRecorder first("first", log);
//   timeline->attachAddObserver(&first);
class TimelineAddRecorder : public TimelineAddObserver {
 public:
  TimelineAddRecorder(std::string name, std::vector<TimelineMessage>& log)
      : name_(std::move(name)), log_(log) {}

  void onTimelineAddMedia(std::shared_ptr<Timeline> timeline, std::shared_ptr<Mixer const> mixer,
                          std::shared_ptr<Track const> track,
                          std::shared_ptr<Media const> media) override {
    record("addMedia", timeline.get(), mixer.get(), track.get(), media.get());
  }
  void onTimelineAddTrack(std::shared_ptr<Timeline> timeline, std::shared_ptr<Mixer const> mixer,
                          std::shared_ptr<Track const> track) override {
    record("addTrack", timeline.get(), mixer.get(), track.get(), nullptr);
  }
  void onTimelineAddMixer(std::shared_ptr<Timeline> timeline,
                          std::shared_ptr<Mixer const> mixer) override {
    record("addMixer", timeline.get(), mixer.get(), nullptr, nullptr);
  }
  void onTimelineRemoveMedia(std::shared_ptr<Timeline> timeline, std::shared_ptr<Mixer const> mixer,
                             std::shared_ptr<Track const> track,
                             std::shared_ptr<Media const> media) override {
    record("removeMedia", timeline.get(), mixer.get(), track.get(), media.get());
  }
  void onTimelineRemoveTrack(std::shared_ptr<Timeline> timeline, std::shared_ptr<Mixer const> mixer,
                             std::shared_ptr<Track const> track) override {
    record("removeTrack", timeline.get(), mixer.get(), track.get(), nullptr);
  }
  void onTimelineRemoveMixer(std::shared_ptr<Timeline> timeline,
                             std::shared_ptr<Mixer const> mixer) override {
    record("removeMixer", timeline.get(), mixer.get(), nullptr, nullptr);
  }

  // The message this recorder would log, for building the expected log.
  TimelineMessage message(std::string operation, Timeline const* timeline, Mixer const* mixer,
                          Track const* track = nullptr, Media const* media = nullptr) const {
    return {name_, std::move(operation), timeline, mixer, track, media};
  }

 private:
  void record(std::string operation, Timeline const* timeline, Mixer const* mixer,
              Track const* track, Media const* media) {
    log_.push_back({name_, std::move(operation), timeline, mixer, track, media});
  }

  std::string name_;
  std::vector<TimelineMessage>& log_;
};

}  // namespace Orvanta::testing
