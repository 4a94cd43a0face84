#include "orvanta/media/MediaUtil.h"

#include <optional>

#include "orvanta/effects/EdgeModifiableUtil.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/detail/MediaKindOf.h"
#include "orvanta/media/detail/TrimArithmetic.h"

namespace Orvanta {

bool MediaUtil::canLink(std::shared_ptr<Media const> const& self,
                        std::shared_ptr<Media const> const& other) {
  return self != nullptr && other != nullptr && other != self && !self->isLinked(other) &&
         self->trackRange() == other->trackRange() && self->mediaRange() == other->mediaRange();
}

double MediaUtil::edgeModifiedValue(Media const& media,
                                    std::shared_ptr<ParameterInterface const> const& parameter,
                                    double value, SafeRational const& time) {
  return EdgeModifiableUtil::applyEdgeModifications(&media, Range<OrvTime>(0, media.duration()),
                                                    parameter, value, time);
}

MediaUtil::ContentKinds MediaUtil::contentKinds(std::shared_ptr<Media const> const& media) {
  ContentKinds kinds;
  std::optional<detail::MediaKind> const kind =
      media == nullptr ? std::nullopt : detail::mediaKindOf(*media);
  if (!kind) {
    return kinds;
  }
  switch (*kind) {
    case detail::MediaKind::TextBox:
    case detail::MediaKind::StandardVMFile:
    case detail::MediaKind::ScreenVMFile:
    case detail::MediaKind::ScreenIMFile:
    case detail::MediaKind::ImageTransition:
    case detail::MediaKind::IMFile:
    case detail::MediaKind::Callout:
      kinds.visual = true;
      break;
    case detail::MediaKind::AudioTransition:
    case detail::MediaKind::AMFile:
      kinds.audio = true;
      break;
    case detail::MediaKind::Caption:
      kinds.caption = true;
      break;
    case detail::MediaKind::UnifiedMedia:
    case detail::MediaKind::Group:
      break;
  }
  return kinds;
}

namespace {

// `range`, or the refusal of `offset` with `message` when the edit gives none.
Range<OrvTime> editedRange(std::optional<Range<OrvTime>> const& range, char const* message,
                           OrvTime offset) {
  if (!range) {
    throw ValueException<OrvTime>(message, offset);
  }
  return *range;
}

}  // namespace

Range<OrvTime> MediaUtil::movedRange(Range<OrvTime> const& range, OrvTime offset) {
  return editedRange(detail::movedTrackRange(range, offset), "invalid media move offset", offset);
}

Range<OrvTime> MediaUtil::trimmedStartRange(Range<OrvTime> const& range, OrvTime offset) {
  return editedRange(detail::trimmedStartTrackRange(range, offset),
                     "invalid media trim start offset", offset);
}

Range<OrvTime> MediaUtil::trimmedEndRange(Range<OrvTime> const& range, OrvTime offset) {
  return editedRange(detail::trimmedEndTrackRange(range, offset), "invalid media trim end offset",
                     offset);
}

}  // namespace Orvanta
