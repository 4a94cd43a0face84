#include "orvanta/timeline/AbstractVisualTrack.h"

#include <utility>

#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

AbstractVisualTrack::AbstractVisualTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : Track(projectMutex), TransformerImpl(projectMutex, nullptr), visualMedia_(mediaMap()) {}

AbstractVisualTrack::AbstractVisualTrack(AbstractVisualTrack const& other)
    : Track(other), TransformerImpl(other), visualMedia_(mediaMap()) {}

AbstractVisualTrack::~AbstractVisualTrack() = default;

AbstractVisualTrack::VisualMediaMap::iterator AbstractVisualTrack::visualMediaBegin() {
  return visualMedia_.begin();
}

AbstractVisualTrack::VisualMediaMap::iterator AbstractVisualTrack::visualMediaEnd() {
  return visualMedia_.end();
}

AbstractVisualTrack::ConstVisualMediaIterator AbstractVisualTrack::visualMediaBegin() const {
  ProjectReadLock lock(projectMutex());
  return ConstVisualMediaIterator(visualMedia_.cbegin(), projectMutex());
}

AbstractVisualTrack::ConstVisualMediaIterator AbstractVisualTrack::visualMediaEnd() const {
  ProjectReadLock lock(projectMutex());
  return ConstVisualMediaIterator(visualMedia_.cend(), projectMutex());
}

AbstractVisualTrack::ConstVisualMediaIterator AbstractVisualTrack::typeSafeMediaBegin() const {
  return visualMediaBegin();
}

AbstractVisualTrack::ConstVisualMediaIterator AbstractVisualTrack::typeSafeMediaEnd() const {
  return visualMediaEnd();
}

std::shared_ptr<TrackSubSection<VisualMedia>> AbstractVisualTrack::subSection(
    Range<OrvTime> const& range) const {
  ProjectReadLock lock(projectMutex());
  return sectionOf<VisualMedia>(range);
}

int AbstractVisualTrack::numParameters() const {
  ProjectReadLock lock(projectMutex());
  return 2;
}

void AbstractVisualTrack::xmlBody(XMLOptions& options, int indentation) const {
  ProjectReadLock lock(projectMutex());
  Track::xmlBody(options, indentation);
  genXMLForTransformer(options, indentation);
}

}  // namespace Orvanta
