#include "orvanta/timeline/GenericTrack.h"

#include <utility>

#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

GenericTrack::GenericTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : TrackKind(std::move(projectMutex)) {}

GenericTrack::GenericTrack(GenericTrack const& other) = default;

GenericTrack* GenericTrack::clone() const {
  return lockedCopy();
}

void GenericTrack::addMedia(std::shared_ptr<Media> media, OrvTime startTime) {
  addMediaSansTypeCheck(std::move(media), startTime);
}

std::shared_ptr<TrackSubSection<Media>> GenericTrack::subSection(
    Range<OrvTime> const& range) const {
  return mediaSubSection(range);
}

int GenericTrack::numParameters() const {
  ProjectReadLock lock(projectMutex());
  return 0;
}

}  // namespace Orvanta
