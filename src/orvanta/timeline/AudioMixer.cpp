/*
 * Builds an audio mixer around three format attributes, each its own object bound to the same
 * project lock as the mixer. The values go in unchecked; a copied mixer clones the attributes,
 * while the accessors share the live ones as const. The count in `numAttributes` has to agree with
 * what `xmlOfAttributes` writes.
 */
#include "orvanta/timeline/AudioMixer.h"

#include <ostream>
#include <utility>

#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

std::shared_ptr<AudioMixer> AudioMixer::create(unsigned int sampleRate, unsigned int bitDepth,
                                               unsigned int numChannels,
                                               std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::make_shared<AudioMixer>(sampleRate, bitDepth, numChannels, std::move(projectMutex));
}

// `projectMutex` is copied for the base and for each attribute; moving it into one would leave the
// later ones unbound.
AudioMixer::AudioMixer(unsigned int sampleRate, unsigned int bitDepth, unsigned int numChannels,
                       std::weak_ptr<ThreadSafe const> projectMutex)
    : MixerKind(projectMutex),
      sampleRate_(std::make_shared<Attribute<unsigned int>>(sampleRate, projectMutex)),
      bitDepth_(std::make_shared<Attribute<unsigned int>>(bitDepth, projectMutex)),
      numChannels_(std::make_shared<Attribute<unsigned int>>(numChannels, projectMutex)) {}

// Clones the attributes instead of copying the pointers, which would leave both mixers sharing the
// same three objects.
AudioMixer::AudioMixer(AudioMixer const& other)
    : MixerKind(other),
      sampleRate_(other.sampleRate_->clone()),
      bitDepth_(other.bitDepth_->clone()),
      numChannels_(other.numChannels_->clone()) {}

AudioMixer::~AudioMixer() = default;

AudioMixer* AudioMixer::clone() const {
  return lockedCopy();
}

std::string AudioMixer::description() const {
  return std::string();
}

// ---- Format

std::shared_ptr<Attribute<unsigned int> const> AudioMixer::attributeSampleRate() const {
  // The lock covers copying the pointer and ends on return. The caller's pointer then keeps the
  // attribute alive, even after the mixer is gone.
  ProjectReadLock lock(projectMutex());
  return sampleRate_;
}

std::shared_ptr<Attribute<unsigned int> const> AudioMixer::attributeBitDepth() const {
  ProjectReadLock lock(projectMutex());
  return bitDepth_;
}

std::shared_ptr<Attribute<unsigned int> const> AudioMixer::attributeNumChannels() const {
  ProjectReadLock lock(projectMutex());
  return numChannels_;
}

// ---- XML

int AudioMixer::numAttributes() const {
  return 3;
}

// The order of the calls is the order of the elements in the document. Each name is passed as
// ready-made attribute text, so its quotes are part of the string.
void AudioMixer::xmlOfAttributes(XMLOptions& options, int indentation) const {
  sampleRate_->toXML(options, indentation, "name=\"sampleRate\"");
  bitDepth_->toXML(options, indentation, "name=\"bitDepth\"");
  numChannels_->toXML(options, indentation, "name=\"numChannels\"");
}

}  // namespace Orvanta
