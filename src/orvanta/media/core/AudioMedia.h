#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/CaptionableMedia.h"

namespace Orvanta {

class CaptionsParameterGenerator;
template <typename T>
class Attribute;
template <typename T>
class InterpolatingParam;

// Every media that carries sound: audio file clips and audio transitions, and the groups and
// unified media that present themselves as audio. Beside what a `Media` and a captionable
// media have, an audio media has its sample rate and bit depth, its channels, a keyframed
// volume and a gain.
class ORVANTA_EXPORT AudioMedia : public CaptionableMedia {
 public:
  ~AudioMedia() override;

  // This media.
  AudioMedia* asAudioMedia() noexcept override;

  // A new, independent audio media of the same kind, owned by the caller, who completes it
  // with `setupSharedClone`.
  [[nodiscard]] AudioMedia* clone() const override = 0;

  // The sample rate and the bit depth of the sound (0 for media that play nothing of their
  // own).
  virtual std::shared_ptr<Attribute<unsigned int> const> attributeSampleRate() const = 0;
  virtual std::shared_ptr<Attribute<unsigned int> const> attributeBitDepth() const = 0;

  // The number of channels of the sound: 0 here, for the media that play nothing of their own
  // (transitions, groups).
  virtual unsigned int numChannels() const;
  // One new audio media per channel, in channel order. The media must be owned by a shared
  // pointer.
  virtual std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> splitChannels() = 0;

  // The volume as stored, keyframed over the media's parametric time.
  virtual std::shared_ptr<InterpolatingParam<double> const> volume() const = 0;
  virtual std::shared_ptr<InterpolatingParam<double>> volume() = 0;
  virtual std::shared_ptr<Attribute<double> const> gain() const = 0;
  virtual std::shared_ptr<Attribute<double>> gain() = 0;

  // Replaces the generator the captions are made with when they are first asked for; captions
  // already made are kept. Notifies nobody.
  virtual void setCaptionsParameterGenerator(
      std::shared_ptr<CaptionsParameterGenerator> generator) const = 0;
};

}  // namespace Orvanta
