#include "orvanta/timeline/ImageTrack.h"

#include <utility>

#include "orvanta/media/core/detail/MediaKindTable.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

namespace {

// Its column of the kinds table, and its refusal of a media of no kind.
detail::MediaAdmission const kImageTrackAdmission{
    .column = &detail::MediaKindRow::imageTrack,
    .undispatched = "can't add mixer effect media to image tracks"};

}  // namespace

ImageTrack::ImageTrack(ImageTrack const& other) = default;

ImageTrack* ImageTrack::clone() const {
  return lockedCopy();
}

int ImageTrack::numAttributes() const {
  return 0;
}

void ImageTrack::xmlOfAttributes(XMLOptions& /*options*/, int /*indentation*/) const {}

ImageTrack::MediaAdder::MediaAdder(ImageTrack& track, std::shared_ptr<Media> media,
                                   OrvTime startTime)
    : TrackMediaAdder(track, std::move(media), startTime, kImageTrackAdmission) {}

}  // namespace Orvanta
