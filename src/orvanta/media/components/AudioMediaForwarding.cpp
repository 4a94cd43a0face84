/*
 * Passes the audio operations of a media on to the audio media that `forwardedAudioMedia()`
 * supplies and hands its answer back unchanged. That function is const yet returns a mutable
 * reference, so overload choice is made here: the const operations wrap the reference in
 * `std::as_const`, the others call the mutable form directly. No state is kept; the target is
 * asked for again on each call.
 */
#include "orvanta/media/components/AudioMediaForwarding.h"

#include <utility>

#include "orvanta/media/core/CaptionsParameterGenerator.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta {

AudioMediaForwarding::AudioMediaForwarding() = default;

// Virtual bases are built by the most derived class, and this one is abstract, so a concrete class
// must name `Media` and `AudioMedia` in its own copy constructor.
AudioMediaForwarding::AudioMediaForwarding(AudioMediaForwarding const& other)
    : Media(other), AudioMedia(other) {}

AudioMediaForwarding::~AudioMediaForwarding() = default;

// Without `std::as_const` this would reach the mutable overload; in `AudioMediaImpl` only the
// const one takes the project's read lock.
std::shared_ptr<LeftParameter<CaptionData> const> AudioMediaForwarding::captions() const {
  return std::as_const(forwardedAudioMedia()).captions();
}

std::shared_ptr<LeftParameter<CaptionData>> AudioMediaForwarding::captions() {
  return forwardedAudioMedia().captions();
}

bool AudioMediaForwarding::hasCaptions() const {
  return std::as_const(forwardedAudioMedia()).hasCaptions();
}

std::shared_ptr<Attribute<unsigned int> const> AudioMediaForwarding::attributeSampleRate() const {
  return std::as_const(forwardedAudioMedia()).attributeSampleRate();
}

std::shared_ptr<Attribute<unsigned int> const> AudioMediaForwarding::attributeBitDepth() const {
  return std::as_const(forwardedAudioMedia()).attributeBitDepth();
}

unsigned int AudioMediaForwarding::numChannels() const {
  return std::as_const(forwardedAudioMedia()).numChannels();
}

std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> AudioMediaForwarding::splitChannels() {
  return forwardedAudioMedia().splitChannels();
}

std::shared_ptr<InterpolatingParam<double> const> AudioMediaForwarding::volume() const {
  return std::as_const(forwardedAudioMedia()).volume();
}

std::shared_ptr<InterpolatingParam<double>> AudioMediaForwarding::volume() {
  return forwardedAudioMedia().volume();
}

std::shared_ptr<Attribute<double> const> AudioMediaForwarding::gain() const {
  return std::as_const(forwardedAudioMedia()).gain();
}

std::shared_ptr<Attribute<double>> AudioMediaForwarding::gain() {
  return forwardedAudioMedia().gain();
}

void AudioMediaForwarding::setCaptionsParameterGenerator(
    std::shared_ptr<CaptionsParameterGenerator> generator) const {
  forwardedAudioMedia().setCaptionsParameterGenerator(std::move(generator));
}

}  // namespace Orvanta
