/*
 * Finds the source behind a media by letting dispatch write the answer into this object's members.
 * The table row of the media's kind selects one branch of `visit` at compile time. A unified media
 * leads to a second dispatch, of its visual half to this same object, so the half's own `visit`
 * supplies the answer.
 */
#include "orvanta/media/kinds/SourceForMediaDispatcher.h"

#include <utility>

#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/core/detail/MediaKindTable.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/ScreenIMFile.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/UnifiedMedia.h"

namespace Orvanta {

void SourceForMediaDispatcher::unifiedMediaSource(
    std::shared_ptr<AudioMedia const> const& /*audio*/,
    std::shared_ptr<VisualMedia const> const& visual) {
  // `visual` must not be empty, as it is dereferenced without a check.
  visual->receiveDispatcher(this);
}

template <typename Kind>
void SourceForMediaDispatcher::visit([[maybe_unused]] std::shared_ptr<Kind const> media) {
  constexpr detail::SourceFound found = detail::mediaKindRow(detail::kMediaKindOf<Kind>).source;
  if constexpr (found == detail::SourceFound::SourceAndTrack) {
    source_ = media->source();
    trackNumber_ = static_cast<int>(media->trackNumber());
  } else if constexpr (found == detail::SourceFound::SourceAndTrackZero) {
    source_ = media->source();
    // Written explicitly because an earlier dispatch may have left another number: after a video
    // on track 2, a still image must give 0.
    trackNumber_ = 0;
  } else if constexpr (found == detail::SourceFound::Group) {
    // `media` is this call's own pointer, so it can be moved from; `source_` and `trackNumber_`
    // keep their earlier values.
    group_ = std::move(media);
  } else if constexpr (found == detail::SourceFound::VisualHalf) {
    media->accessInternals([this](std::shared_ptr<AudioMedia const> const& audio,
                                  std::shared_ptr<VisualMedia const> const& visual) {
      unifiedMediaSource(audio, visual);
    });
  }
}

#define ORVANTA_FIND_SOURCE_OF_KIND(Kind) \
  template void SourceForMediaDispatcher::visit(std::shared_ptr<Kind const> media);
ORVANTA_MEDIA_KINDS(ORVANTA_FIND_SOURCE_OF_KIND)
#undef ORVANTA_FIND_SOURCE_OF_KIND

}  // namespace Orvanta
