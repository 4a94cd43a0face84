#include "orvanta/timeline/VisualTrack.h"

#include <ostream>
#include <utility>

#include "orvanta/media/detail/MediaKindTable.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/timeline/ConstTrackDispatcher.h"
#include "orvanta/timeline/TrackDispatcher.h"

namespace Orvanta {

namespace {

// Its column of the kinds table, and its refusal of a media of no kind.
detail::MediaAdmission const kVisualTrackAdmission{
    .column = &detail::MediaKindRow::visualTrack,
    .undispatched = "can't add mixer effect media to visual tracks"};

}  // namespace

std::shared_ptr<VisualTrack> VisualTrack::create(std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::make_shared<VisualTrack>(std::move(projectMutex));
}

VisualTrack::VisualTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : AbstractVisualTrack(std::move(projectMutex)) {}

VisualTrack::VisualTrack(VisualTrack const& other) = default;

VisualTrack::~VisualTrack() = default;

VisualTrack* VisualTrack::clone() const {
  ProjectReadLock lock(projectMutex());
  return new VisualTrack(*this);
}

void VisualTrack::receiveDispatcher(TrackDispatcher* dispatcher) {
  dispatcher->dispatchTrack(std::static_pointer_cast<VisualTrack>(shared_from_this()));
}

void VisualTrack::receiveDispatcher(ConstTrackDispatcher* dispatcher) const {
  dispatcher->dispatchTrack(std::static_pointer_cast<VisualTrack const>(shared_from_this()));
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
