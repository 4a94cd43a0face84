#include "orvanta/timeline/ImageTrack.h"

#include <ostream>
#include <utility>

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/timeline/ConstTrackDispatcher.h"
#include "orvanta/timeline/TrackDispatcher.h"

namespace Orvanta {

namespace {

// In the order of the media kinds.
detail::MediaAdmission const kImageTrackAdmission{
    .refusals = {"Trying to add a UnifiedMedia to an ImageTrack",  // UnifiedMedia
                 nullptr,                                          // TextBox
                 "Trying to add a VMFile to an ImageTrack",        // StandardVMFile
                 "Trying to add a VMFile to an ImageTrack",        // ScreenVMFile
                 nullptr,                                          // ScreenIMFile
                 nullptr,                                          // ImageTransition
                 nullptr,                                          // IMFile
                 "Trying to add a Group to an ImageTrack",         // Group
                 "Trying to add a Caption to an ImageTrack",       // Caption
                 nullptr,                                          // Callout
                 "can't add transitions yet",                      // AudioTransition
                 "Trying to add a AMFile to an ImageTrack"},       // AMFile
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
  options.write("ImageTrack");
}

void ImageTrack::xmlOfAttributes(XMLOptions& /*options*/, int /*indentation*/) const {}

ImageTrack::MediaAdder::MediaAdder(ImageTrack& track, std::shared_ptr<Media> media,
                                   OrvTime startTime)
    : TrackMediaAdder(track, std::move(media), startTime, kImageTrackAdmission) {}

}  // namespace Orvanta
