#include "orvanta/timeline/GenericTrack.h"

#include <ostream>
#include <utility>

#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

GenericTrack::GenericTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : TrackKind(std::move(projectMutex)) {}

GenericTrack::GenericTrack(GenericTrack const& other) = default;

GenericTrack::~GenericTrack() = default;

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

std::unique_ptr<Parametric::ParameterVector> GenericTrack::parameterVector() const {
  return std::make_unique<ParameterVector>(projectMutex());
}

void GenericTrack::xmlName(XMLOptions& options) const {
  options.writeName("GenericTrack");
}

void GenericTrack::xmlOfAttributes(XMLOptions& options, int indentation) const {
  identAttribute()->toXML(options, indentation, "name=\"ident\"");
}

}  // namespace Orvanta
