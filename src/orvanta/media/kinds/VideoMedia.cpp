/*
 * Builds the visual base of a media that runs in time and binds its temporal editors to the object
 * under construction.
 */
#include "orvanta/media/kinds/VideoMedia.h"
#include "orvanta/model/XMLOptions.h"

#include <ostream>

namespace Orvanta {

VideoMedia::VideoMedia(Range<OrvTime> const& mediaRange, double minMediaStart, double maxMediaEnd,
                       std::weak_ptr<ThreadSafe const> const& projectMutex)
    : VisualMediaImpl(mediaRange, minMediaStart, maxMediaEnd, projectMutex),
      TemporalEditors(this) {}

// The editors are bound to `this`, not copied from `other`, whose editors act on `other`.
VideoMedia::VideoMedia(VideoMedia const& other)
    : Media(other), VisualMediaImpl(other), TemporalEditors(this) {}

VideoMedia::~VideoMedia() = default;

std::string VideoMedia::description() const {
  return std::string();
}

void VideoMedia::xmlName(XMLOptions& options) const {
  options.writeName("VideoMedia");
}

}  // namespace Orvanta
