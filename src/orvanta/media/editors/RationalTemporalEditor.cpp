/*
 * Works out exact trims, stretches and edit limits for time-based media. Validity and editing
 * share one path: `startTrimmed` and `endTrimmed` build the whole new timing or return none, the
 * `validTrim` methods ask only whether there is one, and the trims store it or throw. `restorable`
 * holds a result to the conditions `checkRestorable` sets for a saved state, but with the media's
 * limits instead of the state's. Trims read the scalar and the limits from the media, while the
 * two limit functions take them as arguments.
 */
#include "orvanta/media/editors/RationalTemporalEditor.h"

#include <limits>
#include <optional>

#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/core/MediaUtil.h"
#include "orvanta/media/core/detail/TrimArithmetic.h"

namespace Orvanta {

namespace {

// Marks an unlimited minimum on input, and is also the answer of both limit functions for an
// unlimited edge.
constexpr OrvTime kEarliestEdit = std::numeric_limits<OrvTime>::min();
constexpr OrvTime kLatestEdit = std::numeric_limits<OrvTime>::max();

// `bound` when `value` lies within 1/100000000 of it, else `value`.
SafeRational snap(SafeRational value, SafeRational bound) {
  // The comparison is strict: with bound 10, a value of 10 + 1/200000000 becomes 10, but one
  // exactly 1/100000000 away is kept.
  static SafeRational const tolerance(1, 100000000);
  return abs(bound - value) < tolerance ? bound : value;
}

// The media duration of a track duration `remaining` at `scalar`, computed as
// m - (m - remaining / scalar) from the current media duration m.
SafeRational mediaDurationFor(OrvTime remaining, SafeRational mediaDuration, SafeRational scalar) {
  // With m = 10, `remaining` 6 and scalar 2 this is 10 - (10 - 3) = 3, the same as 6 / 2 while the
  // arithmetic stays exact. The callers only check this value; the duration they store is the
  // direct quotient.
  return mediaDuration - (mediaDuration - SafeRational(remaining) / scalar);
}

}  // namespace

RationalTemporalEditor::RationalTemporalEditor(Media const* media) : RationalMediaEditor(media) {}

RationalTemporalEditor::~RationalTemporalEditor() = default;

void RationalTemporalEditor::move(OrvTime offset, Range<OrvTime>* track,
                                  Range<SafeRational>* /*mediaRange*/) {
  *track = MediaUtil::movedRange(*track, offset);
}

bool RationalTemporalEditor::durationCheck(SafeRational newDuration) const {
  // A duration within the tolerance of 0 becomes 0 and is refused, while one that exceeds the span
  // by less than the tolerance becomes the span and passes. For a span of 10, 10 + 1/200000000
  // passes and 10 + 1/1000000 does not.
  SafeRational const span = media().maxRationalMediaEnd() - media().minRationalMediaStart();
  return snap(newDuration, 0) > 0 && snap(newDuration, span) <= span;
}

bool RationalTemporalEditor::startCheck(SafeRational newStart) const {
  SafeRational const minStart = media().minRationalMediaStart();
  // A start less than the tolerance before the minimum counts as the minimum and passes.
  if (snap(newStart, minStart) < minStart) {
    return false;
  }
  SafeRational const maxEnd = media().maxRationalMediaEnd();
  // An unlimited maximum skips the upper test. Otherwise a start within the tolerance of the
  // maximum counts as the maximum and is refused, as no source would be left after it.
  return RationalUtil::toOrvTime(maxEnd) == kLatestEdit || snap(newStart, maxEnd) < maxEnd;
}

std::optional<RationalTemporalEditor::Timing> RationalTemporalEditor::startTrimmed(
    OrvTime offset, Range<OrvTime> const& track, Range<SafeRational> const& mediaRange) const {
  std::optional<Range<OrvTime>> const trimmed = detail::trimmedStartTrackRange(track, offset);
  if (!trimmed) {
    return std::nullopt;
  }
  SafeRational const scalar = media().rationalScalar();
  SafeRational const checked = mediaDurationFor(trimmed->duration, mediaRange.duration, scalar);
  // The new start is the old one plus the media time cut off, which keeps the media end. Media
  // start 5 and duration 10 at scalar 2, with a track duration of 20 trimmed by 4, leave 16 / 2 =
  // 8 and a start of 5 + (10 - 8) = 7; the end stays 15.
  if (!startCheck(mediaRange.start + (mediaRange.duration - checked)) || trimmed->duration < 0 ||
      !durationCheck(checked)) {
    return std::nullopt;
  }
  SafeRational const minStart = media().minRationalMediaStart();
  SafeRational const span = media().maxRationalMediaEnd() - minStart;
  // Taken straight from the new track duration, so that this duration times the scalar gives the
  // track duration again, as `restorable` demands.
  SafeRational const newDuration = snap(SafeRational(trimmed->duration) / scalar, span);
  // The start follows from the duration after its snap, not before, or the media end would drift.
  // If the start then snaps to the minimum itself, the end can still shift by less than the
  // tolerance; `restorable` refuses the result if that takes it past the maximum.
  Timing const result{
      *trimmed,
      Range<SafeRational>(snap(mediaRange.start + (mediaRange.duration - newDuration), minStart),
                          newDuration)};
  return restorable(result, scalar) ? std::optional<Timing>(result) : std::nullopt;
}

std::optional<RationalTemporalEditor::Timing> RationalTemporalEditor::endTrimmed(
    OrvTime offset, Range<OrvTime> const& track, Range<SafeRational> const& mediaRange) const {
  std::optional<Range<OrvTime>> const trimmed = detail::trimmedEndTrackRange(track, offset);
  // A track duration of 0 gets past this test and is refused by `durationCheck`.
  if (!trimmed || trimmed->duration < 0) {
    return std::nullopt;
  }
  SafeRational const scalar = media().rationalScalar();
  SafeRational const maxEnd = media().maxRationalMediaEnd();
  // Extending the end is a negative offset, so the limit is a lower bound. With the media end at
  // 8, the maximum at 10 and scalar 2 the limit is -4: an offset of -4 reaches the maximum and -5
  // is refused.
  if (!durationCheck(mediaDurationFor(trimmed->duration, mediaRange.duration, scalar)) ||
      offset < trimEndLimit(track, mediaRange, scalar, maxEnd)) {
    return std::nullopt;
  }
  SafeRational const span = maxEnd - media().minRationalMediaStart();
  Timing const result{
      *trimmed,
      Range<SafeRational>(mediaRange.start, snap(SafeRational(trimmed->duration) / scalar, span))};
  return restorable(result, scalar) ? std::optional<Timing>(result) : std::nullopt;
}

bool RationalTemporalEditor::restorable(Timing const& timing, SafeRational scalar) const {
  // These comparisons have no tolerance, which is why the trims snap their values to the bounds
  // first. The rounding absorbs a small error of an approximated quotient, but the result must
  // still be the very track duration.
  Range<SafeRational> const& range = timing.media;
  return range.start >= media().minRationalMediaStart() &&
         range.start + range.duration <= media().maxRationalMediaEnd() &&
         RationalUtil::toOrvTime(RationalUtil::Round(range.duration * scalar)) ==
             timing.track.duration;
}

bool RationalTemporalEditor::validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                                            Range<SafeRational> const& mediaRange) const {
  return startTrimmed(offset, track, mediaRange).has_value();
}

bool RationalTemporalEditor::validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                                          Range<SafeRational> const& mediaRange) const {
  return endTrimmed(offset, track, mediaRange).has_value();
}

void RationalTemporalEditor::trimStart(OrvTime offset, Range<OrvTime>* track,
                                       Range<SafeRational>* mediaRange) {
  // Both new ranges are computed from the old ones before either is overwritten.
  std::optional<Timing> const trimmed = startTrimmed(offset, *track, *mediaRange);
  if (!trimmed) {
    throw ValueException<OrvTime>("invalid media trim start offset", offset);
  }
  *track = trimmed->track;
  *mediaRange = trimmed->media;
}

void RationalTemporalEditor::trimEnd(OrvTime offset, Range<OrvTime>* track,
                                     Range<SafeRational>* mediaRange) {
  std::optional<Timing> const trimmed = endTrimmed(offset, *track, *mediaRange);
  if (!trimmed) {
    throw ValueException<OrvTime>("invalid media trim end offset", offset);
  }
  *track = trimmed->track;
  *mediaRange = trimmed->media;
}

SafeRational RationalTemporalEditor::stretch(SafeRational scalar, Range<OrvTime>* track,
                                             Range<SafeRational>* mediaRange,
                                             SafeRational* currentScalar) {
  // The shared stretch runs on copies because its result can be judged only afterwards; a refusal
  // then leaves the caller's track and scalar as they were.
  Timing stretched{*track, *mediaRange};
  SafeRational newScalar = *currentScalar;
  SafeRational const found =
      RationalMediaEditor::stretch(scalar, &stretched.track, &stretched.media, &newScalar);
  // Judged at the scalar the shared stretch has set, while the exception carries the one that was
  // asked for.
  if (!restorable(stretched, newScalar)) {
    throw ValueException<double>("invalid media stretch scalar", RationalUtil::toDouble(scalar));
  }
  *track = stretched.track;
  *currentScalar = newScalar;
  return found;
}

OrvTime RationalTemporalEditor::trimEndLimit(Range<OrvTime> const& /*track*/,
                                             Range<SafeRational> const& mediaRange,
                                             SafeRational scalar, SafeRational maxMediaEnd) const {
  // Tested before the arithmetic, so that the marker for an unlimited edge is never used as a real
  // time.
  if (maxMediaEnd == kLatestEdit) {
    return kEarliestEdit;
  }
  SafeRational const mediaEnd = mediaRange.start + mediaRange.duration;
  // Flooring before the negation keeps the extension inside the source: a gap of 5/2 at scalar 1
  // gives -2, where flooring -5/2 would give -3 and overrun the end. A media end already past the
  // maximum by 5/2 gives 3, the smallest whole trim that brings it back.
  return RationalUtil::toOrvTime(SafeRational(-1) *
                                 RationalUtil::Floor(scalar * (maxMediaEnd - mediaEnd)));
}

OrvTime RationalTemporalEditor::trimStartLimit(Range<OrvTime> const& /*track*/,
                                               Range<SafeRational> const& mediaRange,
                                               SafeRational scalar,
                                               SafeRational minMediaStart) const {
  if (minMediaStart == kEarliestEdit) {
    return kEarliestEdit;
  }
  // Media start 7, minimum 2 and scalar 3/2 give 15/2, floored to 7, so the limit is -7.
  // `startTrimmed` does not use this limit; it tests the new media start itself.
  return RationalUtil::toOrvTime(SafeRational(-1) *
                                 RationalUtil::Floor((mediaRange.start - minMediaStart) * scalar));
}

void RationalTemporalEditor::restoreState(Range<OrvTime>* track, Range<SafeRational>* mediaRange,
                                          SafeRational* scalar, SafeRational* minMediaStart,
                                          SafeRational* maxMediaEnd,
                                          std::shared_ptr<MediaState> const& state) {
  MediaState const& restored = stateToRestore(state);
  // Both calls that can refuse the state come before the first write, so the five outputs change
  // together or not at all.
  checkRestorable(restored);
  *track = restored.trackRange();
  *mediaRange = restored.mediaRange();
  *scalar = restored.scalar();
  *minMediaStart = restored.minMediaStart();
  *maxMediaEnd = restored.maxMediaEnd();
}

void RationalTemporalEditor::checkRestorable(MediaState const& restored) const {
  // The limits used are the state's, because `restoreState` puts them in place together with the
  // ranges.
  Range<SafeRational> const& range = restored.mediaRange();
  if (range.start < restored.minMediaStart()) {
    throw ValueException<SafeRational const>("restored mediaRange start is less than minimum",
                                             range.start);
  }
  SafeRational const end = range.start + range.duration;
  if (end > restored.maxMediaEnd()) {
    throw ValueException<SafeRational const>("restored mediaRange end is greater than maximum",
                                             end);
  }
  // A media duration of 10/3 at scalar 3 gives 10 and fits a track duration of 10; 21/5 at scalar
  // 1 rounds to 4 and fits only 4.
  OrvTime const rounded =
      RationalUtil::toOrvTime(RationalUtil::Round(range.duration * restored.scalar()));
  if (rounded != restored.trackRange().duration) {
    throw ValueException<SafeRational const>("restored scalar is inconsistent with restored ranges",
                                             restored.scalar());
  }
}

}  // namespace Orvanta
