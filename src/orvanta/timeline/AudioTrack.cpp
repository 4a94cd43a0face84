/*
 * Builds an audio track around one keyframed position and maintains that parameter's raw pointer
 * back to the track: set in both constructors, cleared in the destructor. Media enter by kind
 * through `MediaAdder`, or through `addAudioMedia` when the template `addMedia` is given a plain
 * `Media`; there the object's dynamic type decides. Either way a refusal is a `TypeException`.
 */
#include "orvanta/timeline/AudioTrack.h"

#include <cxxabi.h>

#include <cstdlib>
#include <ostream>
#include <typeinfo>
#include <utility>

#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/detail/MediaKindTable.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

namespace {

// Its column of the kinds table, and its refusal of a media of no kind.
detail::MediaAdmission const kAudioTrackAdmission{
    .column = &detail::MediaKindRow::audioTrack,
    .undispatched = "Trying to add a MixerEffect to an AudioTrack"};

// The readable name of the type `info` names; its raw name when it cannot be demangled.
std::string typeName(std::type_info const& info) {
  int status = 0;
  // `__cxa_demangle` allocates its result with malloc, hence `std::free` as the deleter; a null
  // result is not freed.
  std::unique_ptr<char, void (*)(void*)> const demangled(
      abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled != nullptr ? std::string(demangled.get())
                                             : std::string(info.name());
}

}  // namespace

AudioTrack::AudioTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : TrackKind(projectMutex),
      position_(std::make_shared<PositionParameter>(projectMutex, "position", this)) {
  position_->setKeyFrame(RationalTime(0), AudioPosition(), RationalTime(0));
}

AudioTrack::AudioTrack(AudioTrack const& other)
    : TrackKind(other), position_(std::shared_ptr<PositionParameter>(other.position_->clone())) {
  // Makes the cloned position consult this copy for its time scale, not `other`, which may be
  // destroyed first.
  position_->setScalable(this);
}

AudioTrack::~AudioTrack() {
  // Raw members only: a destructor never locks.
  position_->setScalable(nullptr);
}

AudioTrack* AudioTrack::clone() const {
  return lockedCopy();
}

std::string AudioTrack::description() const {
  return std::string();
}

// ---- Media

void AudioTrack::addAudioMedia(std::shared_ptr<Media> media, OrvTime startTime) {
  // The cast looks at the object, not the pointer's declared type. A null `media` also gives a
  // null result and is refused here.
  if (dynamic_cast<AudioMedia*>(media.get()) == nullptr) {
    // `typeid` is applied to the pointer, so the message does not depend on the object: a text box
    // gives "std::shared_ptr<Orvanta::Media>" too.
    throw TypeException(typeName(typeid(media)));
  }
  Track::addMediaSansTypeCheck(std::move(media), startTime);
}

// ---- Parameters

int AudioTrack::numParameters() const {
  ProjectReadLock lock(projectMutex());
  return 1;
}

std::unique_ptr<Parametric::ParameterVector> AudioTrack::parameterVector() const {
  // The list comes first because it holds the project's read lock, under which the position is
  // then read. The one entry pushed matches the 1 of `numParameters`.
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  parameters->push_back(position_);
  return parameters;
}

// ---- XML

void AudioTrack::xmlOfParameters(XMLOptions& options, int indentation) const {
  position_->toXML(options, indentation, "name=\"position\"");
}

// ---- Admission

AudioTrack::MediaAdder::MediaAdder(AudioTrack& track, std::shared_ptr<Media> media,
                                   OrvTime startTime)
    : TrackMediaAdder(track, std::move(media), startTime, kAudioTrackAdmission) {}

// Throws without using the track or the media, so neither changes.
void AudioTrack::MediaAdder::dispatchMedia(std::shared_ptr<StitchedMedia> /*media*/) {
  throw TypeException("Trying to add a StitchedMedia to an AudioTrack");
}

}  // namespace Orvanta
