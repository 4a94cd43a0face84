#include "orvanta/timeline/VisualTrack.h"

#include <utility>

#include "orvanta/media/core/detail/MediaKindTable.h"

namespace Orvanta {

namespace {

// Its column of the kinds table, and its refusal of a media of no kind.
detail::MediaAdmission const kVisualTrackAdmission{
    .column = &detail::MediaKindRow::visualTrack,
    .undispatched = "can't add mixer effect media to visual tracks"};

}  // namespace

VisualTrack::VisualTrack(VisualTrack const& other) = default;

VisualTrack* VisualTrack::clone() const {
  return lockedCopy();
}

VisualTrack::MediaAdder::MediaAdder(VisualTrack& track, std::shared_ptr<Media> media,
                                    OrvTime startTime)
    : TrackMediaAdder(track, std::move(media), startTime, kVisualTrackAdmission) {}

}  // namespace Orvanta
