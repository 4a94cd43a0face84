/*
 * Finds the source and track, or the group, behind a media by double dispatch. The media calls the
 * dispatchMedia overload for its kind, and that overload forwards to find, which picks its action
 * at compile time from the kind's table row. The result is left in the dispatcher's fields, and a
 * kind whose row matches no branch leaves them untouched.
 */
#include "orvanta/media/SourceForMediaDispatcher.h"

#include <utility>

#include "orvanta/media/VisualMedia.h"
#include "orvanta/media/detail/MediaKindClasses.h"
#include "orvanta/media/detail/MediaKindTable.h"

namespace Orvanta {

void SourceForMediaDispatcher::unifiedMediaSource(
    std::shared_ptr<AudioMedia const> const& /*audio*/,
    std::shared_ptr<VisualMedia const> const& visual) {
  // The audio half is ignored: the visual half calls back into this same dispatcher, so its answer
  // becomes the result.
  visual->receiveDispatcher(this);
}

template <detail::MediaKind kKind, typename Kind>
void SourceForMediaDispatcher::find([[maybe_unused]] std::shared_ptr<Kind const> media) {
  // Being constexpr, this lets the branches below be discarded per kind, so a kind without
  // source() or trackNumber() still compiles.
  constexpr detail::SourceFound found = detail::mediaKindRow(kKind).source;
  if constexpr (found == detail::SourceFound::SourceAndTrack) {
    source_ = media->source();
    trackNumber_ = static_cast<int>(media->trackNumber());
  } else if constexpr (found == detail::SourceFound::SourceAndTrackZero) {
    source_ = media->source();
    trackNumber_ = 0;
  } else if constexpr (found == detail::SourceFound::Group) {
    group_ = std::move(media);
  } else if constexpr (found == detail::SourceFound::VisualHalf) {
    media->accessInternals([this](std::shared_ptr<AudioMedia const> const& audio,
                                  std::shared_ptr<VisualMedia const> const& visual) {
      unifiedMediaSource(audio, visual);
    });
  }
}

#define ORVANTA_FIND_SOURCE_OF_KIND(Kind)                                           \
  void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<Kind const> media) { \
    find<detail::MediaKind::Kind>(std::move(media));                                \
  }
ORVANTA_MEDIA_KINDS(ORVANTA_FIND_SOURCE_OF_KIND)
#undef ORVANTA_FIND_SOURCE_OF_KIND

}  // namespace Orvanta
