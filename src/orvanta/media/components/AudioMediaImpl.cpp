/*
 * Holds the audio state of a sound-carrying media in lazy holders: each accessor asks its holder
 * for the real object, passing the project lock that object is bound to, and the XML writers go to
 * the holders directly. The volume and the captions also need the media itself, as they consult
 * its time scalar, so that tie is made on creation, moved to the new media on copying and cut in
 * the destructor.
 */
#include "orvanta/media/components/AudioMediaImpl.h"

#include <utility>

#include "orvanta/media/core/CaptionsParameterGenerator.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

namespace {

// What the volume holds until it is edited.
constexpr detail::ParameterDefault kVolume{"volume", 0, 1.0};

}  // namespace

// No media is handed to the volume here, since nothing is made yet; `volume()` passes `this` at
// that point.
AudioMediaImpl::AudioMediaImpl(Range<OrvTime> const& mediaRange, unsigned int sampleRate,
                               unsigned int bitDepth, double minMediaStart, double maxMediaEnd,
                               std::weak_ptr<ThreadSafe const> const& projectMutex)
    : ContentMediaImpl(mediaRange, minMediaStart, maxMediaEnd, projectMutex),
      sampleRate_(sampleRate),
      bitDepth_(bitDepth),
      volume_(kVolume),
      gain_(1.0) {}

AudioMediaImpl::AudioMediaImpl(AudioMediaImpl const& other)
    : Media(other),
      AudioMedia(other),
      ContentMediaImpl(other),
      sampleRate_(other.sampleRate_),
      bitDepth_(other.bitDepth_),
      volume_(other.volume_),
      gain_(other.gain_),
      captions_(other.captions_, this) {
  // The copied volume must consult this copy's time scalar, not that of `other`. The captions get
  // the same tie through the `this` in their initializer.
  volume_.setScalable(this);
}

AudioMediaImpl::~AudioMediaImpl() {
  // The volume and the captions may outlive the media in other hands: they must not consult
  // it any more. Raw members only; a destructor never locks.
  volume_.setScalable(nullptr);
  captions_.release();
}

std::string AudioMediaImpl::description() const {
  return "AudioMediaImpl\n";
}

// ---- Audio

std::shared_ptr<Attribute<unsigned int> const> AudioMediaImpl::attributeSampleRate() const {
  ProjectReadLock lock(projectMutex());
  return sampleRate_.made(projectMutex());
}

std::shared_ptr<Attribute<unsigned int> const> AudioMediaImpl::attributeBitDepth() const {
  ProjectReadLock lock(projectMutex());
  return bitDepth_.made(projectMutex());
}

std::shared_ptr<InterpolatingParam<double> const> AudioMediaImpl::volume() const {
  // `this` goes along so that a volume made by this call can consult the media's time scalar.
  return volume_.made(projectMutex(), this);
}

std::shared_ptr<InterpolatingParam<double>> AudioMediaImpl::volume() {
  return volume_.made(projectMutex(), this);
}

std::shared_ptr<Attribute<double> const> AudioMediaImpl::gain() const {
  return gain_.made(projectMutex());
}

std::shared_ptr<Attribute<double>> AudioMediaImpl::gain() {
  return gain_.made(projectMutex());
}

// ---- Captions

std::shared_ptr<LeftParameter<CaptionData> const> AudioMediaImpl::captions() const {
  // The project's lock is taken before `madeOnce` enters the media's own guard. Keep that order,
  // as taking the two the other way round elsewhere could deadlock.
  ProjectReadLock lock(projectMutex());
  return captions_.madeOnce(this, projectMutex());
}

std::shared_ptr<LeftParameter<CaptionData>> AudioMediaImpl::captions() {
  return captions_.madeOnce(this, projectMutex());
}

bool AudioMediaImpl::hasCaptions() const {
  // Looks without making: the answer stays false until some `captions()` call has produced them,
  // even if a generator has been set.
  return captions_.current() != nullptr;
}

void AudioMediaImpl::setCaptionsParameterGenerator(
    std::shared_ptr<CaptionsParameterGenerator> generator) const {
  captions_.setGenerator(std::move(generator));
}

// ---- Links

bool AudioMediaImpl::isLinked(std::shared_ptr<Media const> const& other) const {
  ProjectReadLock lock(projectMutex());
  return MediaImpl::isLinked(other);
}

// ---- Counts

int AudioMediaImpl::numAttributes() const {
  ProjectReadLock lock(projectMutex());
  // The four are what `xmlOfAttributes` writes: ident, sample rate, bit depth and gain.
  return 4;
}

// ---- XML

void AudioMediaImpl::xmlOfParameters(XMLOptions& options, int indentation) const {
  volume_.toXML(options, indentation, "name=\"volume\"");
  xmlOfTocAndQuiz(options, indentation);
  // The local pointer keeps the captions alive while they are written and makes the test and the
  // write use the same object.
  if (std::shared_ptr<LeftParameter<CaptionData> const> const captions = captions_.current()) {
    captions->toXML(options, indentation, "name=\"captions\"");
  }
}

void AudioMediaImpl::xmlOfAttributes(XMLOptions& options, int indentation) const {
  xmlOfIdent(options, indentation);
  sampleRate_.toXML(options, indentation, "name=\"sampleRate\"");
  bitDepth_.toXML(options, indentation, "name=\"bitDepth\"");
  gain_.toXML(options, indentation, "name=\"gain\"");
}

}  // namespace Orvanta
