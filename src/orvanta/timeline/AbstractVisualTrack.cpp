#include "orvanta/timeline/AbstractVisualTrack.h"

#include <utility>

#include "orvanta/media/VisualMedia.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ReadWriteMutex.h"

namespace Orvanta {

AbstractVisualTrack::AbstractVisualTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : Track(projectMutex), TransformerImpl(projectMutex, nullptr) {}

AbstractVisualTrack::AbstractVisualTrack(AbstractVisualTrack const& other) = default;

AbstractVisualTrack::~AbstractVisualTrack() = default;

AbstractVisualTrack::VisualMediaMap const& AbstractVisualTrack::visualMediaMap() const {
  ReadWriteMutex::ScopedReadLock lock(*mutex());
  return visualMedia_.view(mediaMap());
}

AbstractVisualTrack::VisualMediaMap& AbstractVisualTrack::visualMediaMap() {
  return visualMedia_.view(mediaMap());
}

AbstractVisualTrack::VisualMediaMap::iterator AbstractVisualTrack::visualMediaBegin() {
  return visualMediaMap().begin();
}

AbstractVisualTrack::VisualMediaMap::iterator AbstractVisualTrack::visualMediaEnd() {
  return visualMediaMap().end();
}

AbstractVisualTrack::ConstVisualMediaIterator AbstractVisualTrack::visualMediaBegin() const {
  ReadWriteMutex::ScopedReadLock lock(*mutex());
  return ConstVisualMediaIterator(visualMediaMap().cbegin(), projectMutex());
}

AbstractVisualTrack::ConstVisualMediaIterator AbstractVisualTrack::visualMediaEnd() const {
  ReadWriteMutex::ScopedReadLock lock(*mutex());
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
  ReadWriteMutex::ScopedReadLock lock(*mutex());
  return sectionOf<VisualMedia>(range);
}

int AbstractVisualTrack::numParameters() const {
  ReadWriteMutex::ScopedReadLock lock(*mutex());
  return 2;
}

std::unique_ptr<Parametric::ParameterVector> AbstractVisualTrack::parameterVector() const {
  return std::make_unique<ParameterVector>(projectMutex());
}

void AbstractVisualTrack::xmlBody(XMLOptions& options, int indentation) const {
  ReadWriteMutex::ScopedReadLock lock(*mutex());
  Track::xmlBody(options, indentation);
  genXMLForTransformer(options, indentation);
}

}  // namespace Orvanta
