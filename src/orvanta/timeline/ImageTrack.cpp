#include "orvanta/timeline/ImageTrack.h"

#include <ostream>
#include <utility>

#include "orvanta/media/detail/MediaKindTable.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/timeline/ConstTrackDispatcher.h"
#include "orvanta/timeline/TrackDispatcher.h"

namespace Orvanta {

namespace {

// Its column of the kinds table, and its refusal of a media of no kind.
detail::MediaAdmission const kImageTrackAdmission{
    .column = &detail::MediaKindRow::imageTrack,
    .undispatched = "can't add mixer effect media to image tracks"};

}  // namespace

std::shared_ptr<ImageTrack> ImageTrack::create(std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::make_shared<ImageTrack>(std::move(projectMutex));
}

ImageTrack::ImageTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : AbstractVisualTrack(std::move(projectMutex)) {}

ImageTrack::ImageTrack(ImageTrack const& other) = default;

ImageTrack::~ImageTrack() = default;

ImageTrack* ImageTrack::clone() const {
  ProjectReadLock lock(projectMutex());
  return new ImageTrack(*this);
}

void ImageTrack::receiveDispatcher(TrackDispatcher* dispatcher) {
  dispatcher->dispatchTrack(std::static_pointer_cast<ImageTrack>(shared_from_this()));
}

void ImageTrack::receiveDispatcher(ConstTrackDispatcher* dispatcher) const {
  dispatcher->dispatchTrack(std::static_pointer_cast<ImageTrack const>(shared_from_this()));
}

void ImageTrack::addMedia(std::shared_ptr<Media> media, OrvTime startTime) {
  MediaAdder(*this, std::move(media), startTime).add();
}

int ImageTrack::numAttributes() const {
  return 0;
}

void ImageTrack::xmlName(XMLOptions& options) const {
  options.writeName("ImageTrack");
}

void ImageTrack::xmlOfAttributes(XMLOptions& /*options*/, int /*indentation*/) const {}

ImageTrack::MediaAdder::MediaAdder(ImageTrack& track, std::shared_ptr<Media> media,
                                   OrvTime startTime)
    : TrackMediaAdder(track, std::move(media), startTime, kImageTrackAdmission) {}

}  // namespace Orvanta
