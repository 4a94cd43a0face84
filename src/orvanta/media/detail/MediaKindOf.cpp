/*
 * Learns a media's kind by double dispatch: the media calls back one operation of a visitor, which
 * notes the kind, and the row lookup builds on that answer.
 */
#include "orvanta/media/detail/MediaKindOf.h"

#include <memory>

#include "orvanta/media/ConstMediaDispatcher.h"
#include "orvanta/media/Media.h"

namespace Orvanta::detail {
namespace {

// Notes the kind of the operation called.
class KindReader : public ConstMediaDispatcher {
 public:
#define ORVANTA_READ_MEDIA_KIND(Kind)                                  \
  void dispatchMedia(std::shared_ptr<Kind const> /*media*/) override { \
    kind = MediaKind::Kind;                                            \
  }
  ORVANTA_MEDIA_KINDS(ORVANTA_READ_MEDIA_KIND)
#undef ORVANTA_READ_MEDIA_KIND

  std::optional<MediaKind> kind;
};

}  // namespace

std::optional<MediaKind> mediaKindOf(Media const& media) {
  KindReader reader;
  media.receiveDispatcher(&reader);
  // Still empty when the media called no operation; had it called several, the last would count.
  return reader.kind;
}

MediaKindRow const* mediaKindRowOf(Media const& media) {
  std::optional<MediaKind> const kind = mediaKindOf(media);
  return kind ? &mediaKindRow(*kind) : nullptr;
}

}  // namespace Orvanta::detail
