#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/MixerAddObserver.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta::testing {

// One message a mixer sent: who heard it, which operation ("addTrack", "addMedia",
// "removeMedia", "removeTrack"), the objects it named (null where the operation names none),
// and whether the track stood in the mixer at that moment.
struct MixerMessage {
  std::string observer;
  std::string operation;
  Mixer const* mixer = nullptr;
  Track const* track = nullptr;
  Media const* media = nullptr;
  bool trackInMixer = false;

  bool operator==(MixerMessage const&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, MixerMessage const& message) {
  return out << message.observer << " " << message.operation << " mixer " << message.mixer
             << " track " << message.track << " media " << message.media
             << (message.trackInMixer ? " (in mixer)" : " (not in mixer)");
}

// An add observer of mixers that appends each message it hears to a log it may share with
// other recorders, so that a test sees the order in which several observers were told.
//
//   std::vector<MixerMessage> log;
//   MixerAddRecorder first("first", log);
//   mixer->attachAddObserver(&first);
class MixerAddRecorder : public MixerAddObserver {
 public:
  MixerAddRecorder(std::string name, std::vector<MixerMessage>& log)
      : name_(std::move(name)), log_(log) {}

  void onMixerAddMedia(std::shared_ptr<Mixer const> mixer, std::shared_ptr<Track const> track,
                       std::shared_ptr<Media const> media) override {
    record("addMedia", *mixer, *track, media.get());
  }
  void onMixerAddTrack(std::shared_ptr<Mixer const> mixer,
                       std::shared_ptr<Track const> track) override {
    record("addTrack", *mixer, *track, nullptr);
  }
  void onMixerRemoveMedia(std::shared_ptr<Mixer const> mixer, std::shared_ptr<Track const> track,
                          std::shared_ptr<Media const> media) override {
    record("removeMedia", *mixer, *track, media.get());
  }
  void onMixerRemoveTrack(std::shared_ptr<Mixer const> mixer,
                          std::shared_ptr<Track const> track) override {
    record("removeTrack", *mixer, *track, nullptr);
  }

  // The message this recorder would log, for building the expected log.
  MixerMessage message(std::string operation, Mixer const* mixer, Track const* track,
                       Media const* media, bool trackInMixer) const {
    return {name_, std::move(operation), mixer, track, media, trackInMixer};
  }

 private:
  void record(std::string operation, Mixer const& mixer, Track const& track, Media const* media) {
    bool const inMixer = mixer.indexForTrack(track.shared_from_this()) >= 0;
    log_.push_back({name_, std::move(operation), &mixer, &track, media, inMixer});
  }

  std::string name_;
  std::vector<MixerMessage>& log_;
};

}  // namespace Orvanta::testing
