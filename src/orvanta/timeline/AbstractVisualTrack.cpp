#include "orvanta/timeline/AbstractVisualTrack.h"

#include <utility>

#include "orvanta/media/VisualMedia.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

AbstractVisualTrack::AbstractVisualTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : Track(projectMutex), TransformerImpl(projectMutex, nullptr) {}

AbstractVisualTrack::AbstractVisualTrack(AbstractVisualTrack const& other) = default;

AbstractVisualTrack::~AbstractVisualTrack() = default;

AbstractVisualTrack::VisualMediaMap const& AbstractVisualTrack::visualMediaMap() const {
  ProjectReadLock lock(projectMutex());
  return visualMedia_.view(mediaMap(), mediaChanges());
}

AbstractVisualTrack::VisualMediaMap& AbstractVisualTrack::visualMediaMap() {
  return visualMedia_.view(mediaMap(), mediaChanges());
}

AbstractVisualTrack::VisualMediaMap::iterator AbstractVisualTrack::visualMediaBegin() {
  return visualMediaMap().begin();
}

AbstractVisualTrack::VisualMediaMap::iterator AbstractVisualTrack::visualMediaEnd() {
  return visualMediaMap().end();
}

AbstractVisualTrack::ConstVisualMediaIterator AbstractVisualTrack::visualMediaBegin() const {
  ProjectReadLock lock(projectMutex());
  return ConstVisualMediaIterator(visualMediaMap().cbegin(), projectMutex());
}

AbstractVisualTrack::ConstVisualMediaIterator AbstractVisualTrack::visualMediaEnd() const {
  ProjectReadLock lock(projectMutex());
  return ConstVisualMediaIterator(visualMediaMap().cend(), projectMutex());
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

std::unique_ptr<Parametric::ParameterVector> AbstractVisualTrack::parameterVector() const {
  return std::make_unique<ParameterVector>(projectMutex());
}

void AbstractVisualTrack::xmlBody(XMLOptions& options, int indentation) const {
  ProjectReadLock lock(projectMutex());
  Track::xmlBody(options, indentation);
  genXMLForTransformer(options, indentation);
}

}  // namespace Orvanta
