/*
 * Builds an audio clip on the shared audio implementation and adds what that leaves open: the
 * channel count, the editors, cloning, channel splitting and the mapping between parametric and
 * parameter time. Both editors point back at the clip that holds them, so each clip builds its own
 * pair, copies included. Splitting goes through cloning, and cloning through the private copy
 * constructor.
 */
#include "support/media/FakeAudioClip.h"

#include <ostream>

#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"

namespace Orvanta::testing {

std::shared_ptr<FakeAudioClip> FakeAudioClip::create(std::weak_ptr<ThreadSafe const> project,
                                                     Range<OrvTime> const& mediaRange,
                                                     FakeSound const& sound, double sourceEnd) {
  // The constructor is private, which `std::make_shared` could not call, hence the explicit `new`.
  return std::shared_ptr<FakeAudioClip>(new FakeAudioClip(project, mediaRange, sound, sourceEnd));
}

FakeAudioClip::FakeAudioClip(std::weak_ptr<ThreadSafe const> const& project,
                             Range<OrvTime> const& mediaRange, FakeSound const& sound,
                             double sourceEnd)
    : AudioMediaImpl(mediaRange, sound.sampleRate, sound.bitDepth, 0, sourceEnd, project),
      channels_(sound.channels),
      editor_(this),
      rationalEditor_(this) {}

// `Media` is a virtual base, so this most derived class has to copy it itself. The editors are
// made anew for `this`; copied ones would go on editing `other`.
FakeAudioClip::FakeAudioClip(FakeAudioClip const& other)
    : Media(other),
      AudioMediaImpl(other),
      channels_(other.channels_),
      editor_(this),
      rationalEditor_(this) {}

FakeAudioClip::~FakeAudioClip() = default;

FakeAudioClip* FakeAudioClip::clone() const {
  // One lock spans both the copy and the edge modifications, so no writer can change the clip
  // between the two steps.
  ProjectReadLock lock(projectMutex());
  std::unique_ptr<FakeAudioClip> clone(new FakeAudioClip(*this));
  carryEdgeModificationsTo(*clone);
  return clone.release();
}

unsigned int FakeAudioClip::numChannels() const {
  return channels_;
}

std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> FakeAudioClip::splitChannels() {
  auto channels = std::make_unique<std::vector<std::shared_ptr<AudioMedia>>>();
  for (unsigned int i = 0; i < channels_; ++i) {
    // Each copy is cut down to one channel while this clip keeps its own count: a stereo clip
    // gives two mono clips, and a count of 0 gives an empty list.
    std::shared_ptr<FakeAudioClip> const channel = sharedClone(*this);
    channel->channels_ = 1;
    channels->push_back(channel);
  }
  return channels;
}

MediaEditor const* FakeAudioClip::mediaEditor() const {
  return &editor_;
}

MediaEditor* FakeAudioClip::mediaEditor() {
  return &editor_;
}

RationalMediaEditor const* FakeAudioClip::rationalMediaEditor() const {
  return &rationalEditor_;
}

RationalMediaEditor* FakeAudioClip::rationalMediaEditor() {
  return &rationalEditor_;
}

void FakeAudioClip::receiveDispatcher(MediaDispatcher*) {}

void FakeAudioClip::receiveDispatcher(ConstMediaDispatcher*) const {}

bool FakeAudioClip::isInstanceOf(std::shared_ptr<Source const> const&) const {
  return false;
}

std::unique_ptr<Parametric::ParameterVector> FakeAudioClip::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  parameters->push_back(volume());
  parameters->push_back(toc());
  parameters->push_back(quiz());
  return parameters;
}

// With a media start of 10 and a scalar of 2, parametric time 30 becomes 10 + 30 / 2 = 25.
RationalTime FakeAudioClip::toParameterTime(ParameterPointer const&, SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  return RationalTime(rationalMediaRange().start + time / rationalScalar());
}

// The inverse of `toParameterTime`: with the same start and scalar, 25 goes back to (25 - 10) * 2
// = 30.
SafeRational FakeAudioClip::fromParameterTime(ParameterPointer const&, RationalTime time) const {
  ProjectReadLock lock(projectMutex());
  return (time.asRational() - rationalMediaRange().start) * rationalScalar();
}

void FakeAudioClip::xmlName(XMLOptions& options) const {
  options.outStream() << "FakeAudioClip";
}

}  // namespace Orvanta::testing
