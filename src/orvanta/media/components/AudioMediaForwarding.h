#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/AudioMedia.h"

namespace Orvanta {

class CaptionData;
class CaptionsParameterGenerator;
template <typename T>
class Attribute;
template <typename T>
class InterpolatingParam;
template <typename T>
class LeftParameter;

// The sound of a media that plays another audio media's (a unified media plays its audio
// half's), written once: the captions, the sample rate, the bit depth, the channels, the
// volume, the gain and the captions' generator each go to `forwardedAudioMedia()` with the same
// arguments and return its answer; a const operation asks the forwarded media's const form. It
// takes no lock of its own: the forwarded media locks as it says.
//
// `AudioMedia` is a virtual base here and in the clips that name it (`AbstractUnifiedMedia`),
// so this class supplies it beside them:
//
//   class UnifiedMedia : public AbstractUnifiedMedia, public AudioMediaForwarding, ...
class ORVANTA_EXPORT AudioMediaForwarding : public virtual AudioMedia {
 public:
  ~AudioMediaForwarding() override;

  std::shared_ptr<LeftParameter<CaptionData> const> captions() const override;
  std::shared_ptr<LeftParameter<CaptionData>> captions() override;
  bool hasCaptions() const override;
  std::shared_ptr<Attribute<unsigned int> const> attributeSampleRate() const override;
  std::shared_ptr<Attribute<unsigned int> const> attributeBitDepth() const override;
  unsigned int numChannels() const override;
  std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> splitChannels() override;
  std::shared_ptr<InterpolatingParam<double> const> volume() const override;
  std::shared_ptr<InterpolatingParam<double>> volume() override;
  std::shared_ptr<Attribute<double> const> gain() const override;
  std::shared_ptr<Attribute<double>> gain() override;
  void setCaptionsParameterGenerator(
      std::shared_ptr<CaptionsParameterGenerator> generator) const override;

 protected:
  AudioMediaForwarding();
  AudioMediaForwarding(AudioMediaForwarding const& other);
  AudioMediaForwarding& operator=(AudioMediaForwarding const&) = delete;

  // The media that answers, alive as long as the holder.
  virtual AudioMedia& forwardedAudioMedia() const = 0;
};

}  // namespace Orvanta
