#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/components/AudioMediaImpl.h"
#include "orvanta/media/editors/RationalTemporalEditor.h"
#include "orvanta/media/editors/TemporalEditor.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::testing {

// What a `FakeAudioClip` plays.
struct FakeSound {
  unsigned int sampleRate = 44100;
  unsigned int bitDepth = 16;
  unsigned int channels = 2;
};

// A small concrete audio media on the shared audio implementation, standing in for the audio
// file clips: time-based (temporal editors), with a number of channels, a sample rate and a bit
// depth of its own. It lists the volume, the toc and the quiz as its parameters, whose time is
// media start + parametric time / scalar. Its clone is made under the project's read lock and
// carries the edge modifications over; splitting makes one such copy per channel. It
// dispatches to nothing and shows no source. It is written as "FakeAudioClip" with the timing
// attributes and the audio media body.
//
//   auto project = std::make_shared<FakeProject>();
//   auto clip = FakeAudioClip::create(project, Range<OrvTime>(10, 50));
class FakeAudioClip : public AudioMediaImpl {
 public:
  // A clip of `mediaRange` of a source that runs from 0 to `sourceEnd`.
  static std::shared_ptr<FakeAudioClip> create(std::weak_ptr<ThreadSafe const> project,
                                               Range<OrvTime> const& mediaRange = {0, 100},
                                               FakeSound const& sound = {},
                                               double sourceEnd = 1000);

  ~FakeAudioClip() override;

  [[nodiscard]] FakeAudioClip* clone() const override;

  unsigned int numChannels() const override;
  std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> splitChannels() override;

  MediaEditor const* mediaEditor() const override;
  MediaEditor* mediaEditor() override;
  RationalMediaEditor const* rationalMediaEditor() const override;

  void receiveDispatcher(MediaDispatcher* dispatcher) override;
  void receiveDispatcher(ConstMediaDispatcher* dispatcher) const override;
  bool isInstanceOf(std::shared_ptr<Source const> const& source) const override;

  std::unique_ptr<ParameterVector> parameterVector() const override;
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;

  void xmlName(XMLOptions& options) const override;

 protected:
  RationalMediaEditor* rationalMediaEditor() override;

 private:
  FakeAudioClip(std::weak_ptr<ThreadSafe const> const& project, Range<OrvTime> const& mediaRange,
                FakeSound const& sound, double sourceEnd);
  FakeAudioClip(FakeAudioClip const& other);

  unsigned int channels_;
  TemporalEditor editor_;
  RationalTemporalEditor rationalEditor_;
};

}  // namespace Orvanta::testing
