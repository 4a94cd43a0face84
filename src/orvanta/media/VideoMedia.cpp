/*
 * Completes the shared visual media implementation with two editors, one working on double media
 * ranges and one on rational ones. Both live inside the media, so the pointers handed out are
 * valid only as long as it is.
 */
#include "orvanta/media/VideoMedia.h"

#include <ostream>

namespace Orvanta {

VideoMedia::VideoMedia(Range<OrvTime> const& mediaRange, double minMediaStart, double maxMediaEnd,
                       std::weak_ptr<ThreadSafe const> const& projectMutex)
    : VisualMediaImpl(mediaRange, minMediaStart, maxMediaEnd, projectMutex),
      editor_(this),
      rationalEditor_(this) {}

// The editors are built anew on this object rather than copied, so they are bound to the copy and
// not to other.
VideoMedia::VideoMedia(VideoMedia const& other)
    : Media(other), VisualMediaImpl(other), editor_(this), rationalEditor_(this) {}

VideoMedia::~VideoMedia() = default;

MediaEditor const* VideoMedia::mediaEditor() const {
  return &editor_;
}

MediaEditor* VideoMedia::mediaEditor() {
  return &editor_;
}

RationalMediaEditor const* VideoMedia::rationalMediaEditor() const {
  return &rationalEditor_;
}

RationalMediaEditor* VideoMedia::rationalMediaEditor() {
  return &rationalEditor_;
}

std::string VideoMedia::description() const {
  return std::string();
}

void VideoMedia::xmlName(XMLOptions& options) const {
  options.writeName("VideoMedia");
}

}  // namespace Orvanta
