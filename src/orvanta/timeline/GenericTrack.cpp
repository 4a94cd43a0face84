/*
 * Supplies a generic track's copy, sub-section and parameter count, the first two through
 * inherited helpers.
 */
#include "orvanta/timeline/GenericTrack.h"

#include <utility>

#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

GenericTrack::GenericTrack(GenericTrack const& other) = default;

GenericTrack* GenericTrack::clone() const {
  return lockedCopy();
}

std::shared_ptr<TrackSubSection<Media>> GenericTrack::subSection(
    Range<OrvTime> const& range) const {
  return mediaSubSection(range);
}

// The answer is constant; the lock only makes the call wait its turn like other reads.
int GenericTrack::numParameters() const {
  ProjectReadLock lock(projectMutex());
  return 0;
}

}  // namespace Orvanta
