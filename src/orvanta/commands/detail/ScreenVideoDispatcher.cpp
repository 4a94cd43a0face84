/*
 * Routes the `dispatchMedia` overload of each media kind into one `find` template, which picks its
 * action at compile time. A unified media passes this same dispatcher on to its visual half, so a
 * screen video found there ends up in the same `screenVideo_`.
 */
#include "orvanta/commands/detail/ScreenVideoDispatcher.h"

#include <type_traits>
#include <utility>

#include "orvanta/media/VisualMedia.h"
#include "orvanta/media/detail/MediaKindClasses.h"
#include "orvanta/media/detail/MediaKindTable.h"

namespace Orvanta::detail {

template <MediaKind kKind, typename Kind>
void ScreenVideoDispatcher::find([[maybe_unused]] std::shared_ptr<Kind const> media) {
  // A kind that matches neither branch leaves `screenVideo_` untouched, so a dispatcher used again
  // still holds an earlier find.
  if constexpr (std::is_same_v<Kind, ScreenVMFile>) {
    screenVideo_ = std::move(media);
  } else if constexpr (mediaKindRow(kKind).source == SourceFound::VisualHalf) {
    // The picture of a unified media stands for it.
    media->accessInternals([this](std::shared_ptr<AudioMedia const> const& /*audio*/,
                                  std::shared_ptr<VisualMedia const> const& visual) {
      visual->receiveDispatcher(this);
    });
  }
}

#define ORVANTA_FIND_SCREEN_VIDEO_OF_KIND(Kind)                                  \
  void ScreenVideoDispatcher::dispatchMedia(std::shared_ptr<Kind const> media) { \
    find<MediaKind::Kind>(std::move(media));                                     \
  }
ORVANTA_MEDIA_KINDS(ORVANTA_FIND_SCREEN_VIDEO_OF_KIND)
#undef ORVANTA_FIND_SCREEN_VIDEO_OF_KIND

}  // namespace Orvanta::detail
