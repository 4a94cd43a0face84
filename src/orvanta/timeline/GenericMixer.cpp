#include "orvanta/timeline/GenericMixer.h"

#include <ostream>
#include <utility>

#include "orvanta/foundation/TypeException.h"
#include "orvanta/media/GroupMixer.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/timeline/GenericTrack.h"

namespace Orvanta {

std::shared_ptr<GenericMixer> GenericMixer::create(std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::make_shared<GenericMixer>(std::move(projectMutex));
}

// A group's own mixer is a generic mixer: the media layer declares its maker and this layer
// defines it, so that a group needs nothing of the timeline layer.
std::shared_ptr<GroupMixer> GroupMixer::create(std::weak_ptr<ThreadSafe const> projectMutex) {
  return GenericMixer::create(std::move(projectMutex));
}

GenericMixer::GenericMixer(std::weak_ptr<ThreadSafe const> projectMutex)
    : Mixer(std::move(projectMutex)) {}

GenericMixer::GenericMixer(GenericMixer const& other) = default;

GenericMixer::~GenericMixer() = default;

GenericMixer* GenericMixer::clone() const {
  ProjectReadLock lock(projectMutex());
  return new GenericMixer(*this);
}

void GenericMixer::addTrack(std::shared_ptr<Track> track, int index) {
  if (std::dynamic_pointer_cast<GenericTrack>(track) == nullptr) {
    throw TypeException("unexpected type for genericmixer::addtrack");
  }
  addTrackSansTypeCheck(std::move(track), index);
}

std::shared_ptr<GenericTrack> GenericMixer::trackAtIndex(unsigned int index) {
  return std::static_pointer_cast<GenericTrack>(storedTrack(index));
}

std::shared_ptr<GenericTrack const> GenericMixer::trackAtIndex(unsigned int index) const {
  ProjectReadLock lock(projectMutex());
  return std::static_pointer_cast<GenericTrack const>(storedTrack(index));
}

namespace {

std::shared_ptr<GenericTrack> genericTrackAt(GenericMixer& owner, long long position) {
  return owner.trackAtIndex(static_cast<unsigned int>(position));
}

}  // namespace

GenericMixer::GenericTrackIterator GenericMixer::trackBegin() {
  return GenericTrackIterator(*this, 0, genericTrackAt);
}

GenericMixer::GenericTrackIterator GenericMixer::trackEnd() {
  return GenericTrackIterator(*this, Mixer::trackEnd().position(), genericTrackAt);
}

GenericMixer::ConstGenericTrackIterator GenericMixer::trackBegin() const {
  return ConstGenericTrackIterator(*this, 0, projectMutex(), constTrackAt);
}

GenericMixer::ConstGenericTrackIterator GenericMixer::trackEnd() const {
  ProjectReadLock lock(projectMutex());
  return ConstGenericTrackIterator(*this, numTracks(), projectMutex(), constTrackAt);
}

std::shared_ptr<GenericTrack const> GenericMixer::constTrackAt(GenericMixer const& owner,
                                                               long long position) {
  return std::static_pointer_cast<GenericTrack const>(
      owner.storedTrack(static_cast<unsigned int>(position)));
}

std::shared_ptr<GenericMixer> GenericMixer::copyPortion(Range<OrvTime> const& range,
                                                        TrackSet const& tracks,
                                                        CopyMap* copies) const {
  return std::static_pointer_cast<GenericMixer>(copyMixerPortion(range, tracks, copies));
}

std::shared_ptr<GenericMixer> GenericMixer::copyPortion(
    std::vector<std::shared_ptr<Media const>> const& medias, CopyMap* copies) const {
  return std::static_pointer_cast<GenericMixer>(copyMixerPortion(medias, copies));
}

std::unique_ptr<Parametric::ParameterVector> GenericMixer::parameterVector() const {
  return std::make_unique<ParameterVector>(projectMutex());
}

void GenericMixer::xmlName(XMLOptions& options) const {
  options.writeName("GenericMixer");
}

}  // namespace Orvanta
