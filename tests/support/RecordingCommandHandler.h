#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandHandler.h"

namespace Orvanta::testing {

// A command handler with no model behind it: it keeps a log of the edits asked of it, in order,
// each as the operation's name followed by its number and text arguments ("move -3",
// "newMixer main", "stretch 3/2"), and a position, the sum of the offsets of every `move`,
// standing for the model state that commands change. Operations that return something return
// an empty value (a default `RemoveTrackInfo`, a null pointer, 0, an empty list).
//
// A call can be refused: once `refuse(text, error)` was called, a call whose log text is `text`
// throws `error` instead of being performed, so the log and the position show only what was
// done. `removeVectorNodeChild` has no node to give back: it records the call and throws
// `std::logic_error`.
class RecordingCommandHandler : public CommandHandler {
 public:
  std::vector<std::string> const& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  OrvTime position() const { return position_; }

  template <typename Error>
  void refuse(std::string const& call, Error error) {
    refusals_[call] = std::make_exception_ptr(std::move(error));
  }
  void accept(std::string const& call) { refusals_.erase(call); }

  std::shared_ptr<Timeline> timeline() override;
  std::shared_ptr<VisualMixer const> visualMixer() const override;
  std::shared_ptr<AudioMixer const> audioMixer() const override;
  std::shared_ptr<VisualMixer> newVisualMixer(std::shared_ptr<VisualMixer> mixer) override;
  std::shared_ptr<VisualMixer> newVisualMixer(float width, float height) override;
  std::shared_ptr<VisualMixer> removeVisualMixer() override;
  std::shared_ptr<AudioMixer> newAudioMixer(std::shared_ptr<AudioMixer> mixer) override;
  std::shared_ptr<AudioMixer> newAudioMixer(unsigned sampleRate, unsigned bitDepth,
                                            unsigned numChannels) override;
  std::shared_ptr<AudioMixer> removeAudioMixer() override;
  void newMixer(std::string const& name, std::shared_ptr<Mixer> mixer) override;
  std::shared_ptr<Mixer> newMixer(std::string const& name) override;
  void removeMixer(std::shared_ptr<Mixer> mixer) override;

  std::shared_ptr<VisualTrack> newVisualTrack(int index) override;
  std::shared_ptr<ImageTrack> newImageTrack(int index) override;
  std::shared_ptr<AudioTrack> newAudioTrack(int index) override;
  std::shared_ptr<Track> newTrack(std::shared_ptr<Mixer const> mixer, int index) override;
  std::shared_ptr<Track> addTrack(std::shared_ptr<Mixer const> mixer, std::shared_ptr<Track> track,
                                  int index) override;
  RemoveTrackInfo removeTrack(std::shared_ptr<Mixer const> mixer,
                              std::shared_ptr<Track const> track) override;
  void swapTrackOrder(std::shared_ptr<Mixer const> mixer, std::shared_ptr<Track const> track1,
                      std::shared_ptr<Track const> track2) override;

  void addMedia(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                OrvTime time) override;
  void removeMedia(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                   OrvTime time) override;
  std::shared_ptr<RemovedMedia> removeMedia(std::shared_ptr<Track const> track,
                                            std::shared_ptr<Media const> media) override;
  void move(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
            OrvTime offset) override;
  void trimStart(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                 OrvTime offset) override;
  void trimEnd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
               OrvTime offset) override;
  double stretch(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                 SafeRational factor) override;
  double stretch(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                 double factor) override;

  void addLink(std::shared_ptr<Media const> media, std::shared_ptr<Media const> other) override;
  void removeLink(std::shared_ptr<Media const> media, std::shared_ptr<Media const> other) override;
  void addEffect(std::shared_ptr<Effectable const> effectable,
                 std::shared_ptr<Effect const> effect) override;
  void insertEffect(std::shared_ptr<Effectable const> effectable,
                    std::shared_ptr<Effect const> effect, int index) override;
  void swapEffectOrder(std::shared_ptr<Effectable const> effectable, int index1,
                       int index2) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effectable const> effectable, std::shared_ptr<Effect const> effect) override;
  void changeEffectParameterRange(std::shared_ptr<Effect const> effect,
                                  Range<RationalTime> range) override;
  void moveParameterKeyFrame(std::shared_ptr<Parametric const> parametric,
                             std::shared_ptr<ParameterInterface const> parameter, SafeRational from,
                             SafeRational to) override;

  void loadSource(std::shared_ptr<Source const> source) override;
  std::shared_ptr<Source const> loadSource(std::string const& path) override;
  void unloadSource(std::shared_ptr<Source const> source) override;
  void addClipping(std::shared_ptr<Clipping> clipping) override;
  void removeClipping(std::shared_ptr<Clipping> clipping) override;

  EdgeModCommandHandler* edgeModCommandHandler() override;
  void addVectorNodeChild(refcount_ptr<VectorNode const> parent,
                          refcount_ptr<VectorNode> child) override;
  refcount_ptr<VectorNode> removeVectorNodeChild(refcount_ptr<VectorNode const> parent,
                                                 refcount_ptr<VectorNode const> child) override;
  std::shared_ptr<MediaState> mediaState(std::shared_ptr<Media const> media) override;
  void restoreMediaState(std::shared_ptr<Media const> media,
                         std::shared_ptr<MediaState> state) override;

 private:
  // Throws the refusal registered for `call`, or logs it.
  void perform(std::string call) const;

  // The log is kept by the const queries too.
  mutable std::vector<std::string> calls_;
  std::map<std::string, std::exception_ptr> refusals_;
  OrvTime position_ = 0;
};

}  // namespace Orvanta::testing
