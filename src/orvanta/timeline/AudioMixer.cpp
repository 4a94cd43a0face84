#include "orvanta/timeline/AudioMixer.h"

#include <ostream>
#include <utility>

#include "orvanta/foundation/TypeException.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/timeline/AudioTrack.h"

namespace Orvanta {

namespace {

std::shared_ptr<AudioTrack> audioTrackAt(AudioMixer& owner, long long position) {
  return owner.trackAtIndex(static_cast<unsigned int>(position));
}

}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::create(unsigned int sampleRate, unsigned int bitDepth,
                                               unsigned int numChannels,
                                               std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::make_shared<AudioMixer>(sampleRate, bitDepth, numChannels, std::move(projectMutex));
}

AudioMixer::AudioMixer(unsigned int sampleRate, unsigned int bitDepth, unsigned int numChannels,
                       std::weak_ptr<ThreadSafe const> projectMutex)
    : Mixer(projectMutex),
      sampleRate_(std::make_shared<Attribute<unsigned int>>(sampleRate, projectMutex)),
      bitDepth_(std::make_shared<Attribute<unsigned int>>(bitDepth, projectMutex)),
      numChannels_(std::make_shared<Attribute<unsigned int>>(numChannels, projectMutex)) {}

AudioMixer::AudioMixer(AudioMixer const& other)
    : Mixer(other),
      sampleRate_(other.sampleRate_->clone()),
      bitDepth_(other.bitDepth_->clone()),
      numChannels_(other.numChannels_->clone()) {}

AudioMixer::~AudioMixer() = default;

AudioMixer* AudioMixer::clone() const {
  ProjectReadLock lock(projectMutex());
  return new AudioMixer(*this);
}

std::string AudioMixer::description() const {
  return std::string();
}

void AudioMixer::addTrack(std::shared_ptr<Track> track, int index) {
  if (std::dynamic_pointer_cast<AudioTrack>(track) == nullptr) {
    throw TypeException("unexpected type for audiomixer::addtrack");
  }
  addTrackSansTypeCheck(std::move(track), index);
}

std::shared_ptr<AudioTrack> AudioMixer::trackAtIndex(unsigned int index) {
  return std::static_pointer_cast<AudioTrack>(storedTrack(index));
}

std::shared_ptr<AudioTrack const> AudioMixer::trackAtIndex(unsigned int index) const {
  ProjectReadLock lock(projectMutex());
  return std::static_pointer_cast<AudioTrack const>(storedTrack(index));
}

AudioMixer::AudioTrackIterator AudioMixer::trackBegin() {
  return AudioTrackIterator(*this, 0, audioTrackAt);
}

AudioMixer::AudioTrackIterator AudioMixer::trackEnd() {
  return AudioTrackIterator(*this, Mixer::trackEnd().position(), audioTrackAt);
}

AudioMixer::ConstAudioTrackIterator AudioMixer::trackBegin() const {
  return ConstAudioTrackIterator(*this, 0, projectMutex(), constTrackAt);
}

AudioMixer::ConstAudioTrackIterator AudioMixer::trackEnd() const {
  ProjectReadLock lock(projectMutex());
  return ConstAudioTrackIterator(*this, numTracks(), projectMutex(), constTrackAt);
}

std::shared_ptr<AudioTrack const> AudioMixer::constTrackAt(AudioMixer const& owner,
                                                           long long position) {
  return std::static_pointer_cast<AudioTrack const>(
      owner.storedTrack(static_cast<unsigned int>(position)));
}

// ---- Format

std::shared_ptr<Attribute<unsigned int> const> AudioMixer::attributeSampleRate() const {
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

// ---- Portions

std::shared_ptr<AudioMixer> AudioMixer::copyPortion(Range<OrvTime> const& range,
                                                    TrackSet const& tracks, CopyMap* copies) const {
  return std::static_pointer_cast<AudioMixer>(copyMixerPortion(range, tracks, copies));
}

std::shared_ptr<AudioMixer> AudioMixer::copyPortion(
    std::vector<std::shared_ptr<Media const>> const& medias, CopyMap* copies) const {
  return std::static_pointer_cast<AudioMixer>(copyMixerPortion(medias, copies));
}

// ---- Parameters and XML

std::unique_ptr<Parametric::ParameterVector> AudioMixer::parameterVector() const {
  return std::make_unique<ParameterVector>(projectMutex());
}

int AudioMixer::numAttributes() const {
  return 3;
}

void AudioMixer::xmlName(XMLOptions& options) const {
  options.writeName("AudioMixer");
}

void AudioMixer::xmlOfAttributes(XMLOptions& options, int indentation) const {
  sampleRate_->toXML(options, indentation, "name=\"sampleRate\"");
  bitDepth_->toXML(options, indentation, "name=\"bitDepth\"");
  numChannels_->toXML(options, indentation, "name=\"numChannels\"");
}

}  // namespace Orvanta
