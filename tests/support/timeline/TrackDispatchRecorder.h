#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/timeline/ConstTrackDispatcher.h"
#include "orvanta/timeline/TrackDispatcher.h"

namespace Orvanta::testing {

// A dispatcher over tracks and over const tracks that records each operation called: the kind
// it names ("generic", "audio", "image", "visual") and the address of the track it was handed.
//
//   TrackDispatchRecorder recorder;
//   track->receiveDispatcher(static_cast<TrackDispatcher*>(&recorder));
//   EXPECT_EQ(recorder.calls, std::vector<std::string>{"visual"});
class TrackDispatchRecorder : public TrackDispatcher, public ConstTrackDispatcher {
 public:
  void dispatchTrack(std::shared_ptr<GenericTrack> track) override {
    record("generic", track.get());
  }
  void dispatchTrack(std::shared_ptr<AudioTrack> track) override { record("audio", track.get()); }
  void dispatchTrack(std::shared_ptr<ImageTrack> track) override { record("image", track.get()); }
  void dispatchTrack(std::shared_ptr<VisualTrack> track) override { record("visual", track.get()); }
  void dispatchTrack(std::shared_ptr<GenericTrack const> track) override {
    record("const generic", track.get());
  }
  void dispatchTrack(std::shared_ptr<AudioTrack const> track) override {
    record("const audio", track.get());
  }
  void dispatchTrack(std::shared_ptr<ImageTrack const> track) override {
    record("const image", track.get());
  }
  void dispatchTrack(std::shared_ptr<VisualTrack const> track) override {
    record("const visual", track.get());
  }

  // The kinds named by the calls, in order; the const twin's prefixed with "const ".
  std::vector<std::string> calls;
  // The track handed to the last call, as an address.
  void const* track = nullptr;

 private:
  void record(char const* kind, void const* address) {
    calls.emplace_back(kind);
    track = address;
  }
};

}  // namespace Orvanta::testing
