#include "orvanta/timeline/VisualTrack.h"

#include <ostream>
#include <utility>

#include "orvanta/media/core/detail/MediaKindTable.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

namespace {

// Its column of the kinds table, and its refusal of a media of no kind.
detail::MediaAdmission const kVisualTrackAdmission{
    .column = &detail::MediaKindRow::visualTrack,
    .undispatched = "can't add mixer effect media to visual tracks"};

}  // namespace

VisualTrack::VisualTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : TrackKind(std::move(projectMutex)) {}

VisualTrack::VisualTrack(VisualTrack const& other) = default;

VisualTrack::~VisualTrack() = default;

VisualTrack* VisualTrack::clone() const {
  return lockedCopy();
}

void VisualTrack::addMedia(std::shared_ptr<Media> media, OrvTime startTime) {
  MediaAdder(*this, std::move(media), startTime).add();
}

void VisualTrack::xmlName(XMLOptions& options) const {
  options.writeName("VisualTrack");
}

void VisualTrack::xmlOfAttributes(XMLOptions& options, int indentation) const {
  identAttribute()->toXML(options, indentation, "name=\"ident\"");
}

VisualTrack::MediaAdder::MediaAdder(VisualTrack& track, std::shared_ptr<Media> media,
                                    OrvTime startTime)
    : TrackMediaAdder(track, std::move(media), startTime, kVisualTrackAdmission) {}

}  // namespace Orvanta
