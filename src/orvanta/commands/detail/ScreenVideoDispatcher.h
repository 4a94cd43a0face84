#pragma once

#include <memory>

#include "orvanta/media/ConstMediaDispatcher.h"

namespace Orvanta {

class AudioMedia;
class VisualMedia;

namespace detail {

// Finds the screen-recording video behind a visual media: a screen video is itself, a unified
// media answers as its visual half does (its audio half is not looked at), and every other
// kind finds nothing. Hand it to the media's const `receiveDispatcher`, then read
// `screenVideo()`. Takes no lock.
class ScreenVideoDispatcher : public ConstMediaDispatcher {
 public:
  ScreenVideoDispatcher() = default;

  // The screen video found last; empty when none was.
  std::shared_ptr<ScreenVMFile const> screenVideo() const { return screenVideo_; }

#define ORVANTA_DISPATCH_MEDIA_KIND(Kind) \
  void dispatchMedia(std::shared_ptr<Kind const> media) override;
  ORVANTA_MEDIA_KINDS(ORVANTA_DISPATCH_MEDIA_KIND)
#undef ORVANTA_DISPATCH_MEDIA_KIND

 private:
  // What the operation of `kKind` does with `media`.
  template <MediaKind kKind, typename Kind>
  void find(std::shared_ptr<Kind const> media);

  std::shared_ptr<ScreenVMFile const> screenVideo_;
};

}  // namespace detail
}  // namespace Orvanta
