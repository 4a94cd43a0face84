/*
 * Answers questions about a media, such as whether it can be linked and what content it has, and
 * computes the ranges that result from moves and trims. The range functions change no media: they
 * return a new range, built with wrapping integer arithmetic.
 */
#include "orvanta/media/MediaUtil.h"

#include "orvanta/effects/EdgeModifiableUtil.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/detail/MediaKindOf.h"

namespace Orvanta {

bool MediaUtil::canLink(std::shared_ptr<Media const> const& self,
                        std::shared_ptr<Media const> const& other) {
  // The null tests come first because the later ones dereference both pointers. A media cannot
  // link to itself or to one it is already linked to, and both the track range and the media range
  // must match exactly.
  return self != nullptr && other != nullptr && other != self && !self->isLinked(other) &&
         self->trackRange() == other->trackRange() && self->mediaRange() == other->mediaRange();
}

double MediaUtil::edgeModifiedValue(Media const& media,
                                    std::shared_ptr<ParameterInterface const> const& parameter,
                                    double value, SafeRational const& time) {
  // The range starts at 0, not at the track position, so `time` counts from the start of the
  // media.
  return EdgeModifiableUtil::applyEdgeModifications(&media, Range<OrvTime>(0, media.duration()),
                                                    parameter, value, time);
}

MediaUtil::ContentKinds MediaUtil::contentKinds(std::shared_ptr<Media const> const& media) {
  detail::MediaKindRow const* const row =
      media == nullptr ? nullptr : detail::mediaKindRowOf(*media);
  // Null and a media without a row both give the default ContentKinds.
  if (row == nullptr) {
    return ContentKinds();
  }
  return ContentKinds{.visual = detail::contains(row->content, detail::Content::Visual),
                      .audio = detail::contains(row->content, detail::Content::Audio),
                      .caption = detail::contains(row->content, detail::Content::Caption)};
}

Range<OrvTime> MediaUtil::movedRange(Range<OrvTime> const& range, OrvTime offset) {
  return Range<OrvTime>(detail::wrappingAdd(range.start, offset), range.duration);
}

// The end stays put: start 10 and duration 20 with offset 3 become start 13 and duration 17, still
// ending at 30. A negative offset extends the range to the left.
Range<OrvTime> MediaUtil::trimmedStartRange(Range<OrvTime> const& range, OrvTime offset) {
  return Range<OrvTime>(detail::wrappingAdd(range.start, offset),
                        detail::wrappingSubtract(range.duration, offset));
}

// A positive offset shortens: start 10 and duration 20 with offset 3 keep the start and get
// duration 17.
Range<OrvTime> MediaUtil::trimmedEndRange(Range<OrvTime> const& range, OrvTime offset) {
  return Range<OrvTime>(range.start, detail::wrappingSubtract(range.duration, offset));
}

}  // namespace Orvanta
