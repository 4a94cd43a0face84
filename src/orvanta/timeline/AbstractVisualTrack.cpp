/*
 * Joins a typed track and a transform in one object, both bound to the same project lock. The XML
 * body is the track's part followed by the transform's.
 */
#include "orvanta/timeline/AbstractVisualTrack.h"

#include <utility>

#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

// Copied to both bases, not moved, since the second still needs it.
AbstractVisualTrack::AbstractVisualTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : TypedTrack(projectMutex), TransformerImpl(projectMutex, nullptr) {}

AbstractVisualTrack::AbstractVisualTrack(AbstractVisualTrack const& other)
    : TypedTrack(other), TransformerImpl(other) {}

AbstractVisualTrack::~AbstractVisualTrack() = default;

int AbstractVisualTrack::numParameters() const {
  ProjectReadLock lock(projectMutex());
  return 2;
}

void AbstractVisualTrack::xmlBody(XMLOptions& options, int indentation) const {
  // Held across both parts, so that they describe the same state.
  ProjectReadLock lock(projectMutex());
  Track::xmlBody(options, indentation);
  genXMLForTransformer(options, indentation);
}

}  // namespace Orvanta
