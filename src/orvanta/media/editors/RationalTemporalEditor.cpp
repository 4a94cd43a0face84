#include "orvanta/media/editors/RationalTemporalEditor.h"

#include <limits>
#include <optional>

#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/MediaState.h"
#include "orvanta/media/MediaUtil.h"
#include "orvanta/media/detail/TrimArithmetic.h"

namespace Orvanta {

namespace {

constexpr OrvTime kEarliestEdit = std::numeric_limits<OrvTime>::min();
constexpr OrvTime kLatestEdit = std::numeric_limits<OrvTime>::max();

// `bound` when `value` lies within 1/100000000 of it, else `value`.
SafeRational snap(SafeRational value, SafeRational bound) {
  static SafeRational const tolerance(1, 100000000);
  return abs(bound - value) < tolerance ? bound : value;
}

// The media duration of a track duration `remaining` at `scalar`, computed as
// m - (m - remaining / scalar) from the current media duration m.
SafeRational mediaDurationFor(OrvTime remaining, SafeRational mediaDuration, SafeRational scalar) {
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
  SafeRational const span = media().maxRationalMediaEnd() - media().minRationalMediaStart();
  return snap(newDuration, 0) > 0 && snap(newDuration, span) <= span;
}

bool RationalTemporalEditor::startCheck(SafeRational newStart) const {
  SafeRational const minStart = media().minRationalMediaStart();
  if (snap(newStart, minStart) < minStart) {
    return false;
  }
  SafeRational const maxEnd = media().maxRationalMediaEnd();
  return RationalUtil::toOrvTime(maxEnd) == kLatestEdit || snap(newStart, maxEnd) < maxEnd;
}

bool RationalTemporalEditor::validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                                            Range<SafeRational> const& mediaRange) const {
  std::optional<Range<OrvTime>> const trimmed = detail::trimmedStartTrackRange(track, offset);
  if (!trimmed) {
    return false;
  }
  SafeRational const newDuration =
      mediaDurationFor(trimmed->duration, mediaRange.duration, media().rationalScalar());
  return startCheck(mediaRange.start + (mediaRange.duration - newDuration)) &&
         trimmed->duration >= 0 && durationCheck(newDuration);
}

bool RationalTemporalEditor::validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                                          Range<SafeRational> const& mediaRange) const {
  std::optional<Range<OrvTime>> const trimmed = detail::trimmedEndTrackRange(track, offset);
  if (!trimmed || trimmed->duration < 0) {
    return false;
  }
  return durationCheck(
             mediaDurationFor(trimmed->duration, mediaRange.duration, media().rationalScalar())) &&
         offset >= trimEndLimit(track, mediaRange, media().rationalScalar(),
                                media().maxRationalMediaEnd());
}

void RationalTemporalEditor::trimStart(OrvTime offset, Range<OrvTime>* track,
                                       Range<SafeRational>* mediaRange) {
  if (!validTrimStart(offset, *track, *mediaRange)) {
    throw ValueException<OrvTime>("invalid media trim start offset", offset);
  }
  // Valid offsets leave a range of 64-bit times and a duration of at least 0.
  Range<OrvTime> const trimmed = *detail::trimmedStartTrackRange(*track, offset);
  OrvTime const newTrackDuration = trimmed.duration;
  SafeRational const minStart = media().minRationalMediaStart();
  SafeRational const span = media().maxRationalMediaEnd() - minStart;
  SafeRational const newDuration =
      snap(SafeRational(newTrackDuration) / media().rationalScalar(), span);
  SafeRational const newStart =
      snap(mediaRange->start + (mediaRange->duration - newDuration), minStart);
  *track = trimmed;
  mediaRange->start = newStart;
  mediaRange->duration = newDuration;
}

void RationalTemporalEditor::trimEnd(OrvTime offset, Range<OrvTime>* track,
                                     Range<SafeRational>* mediaRange) {
  if (!validTrimEnd(offset, *track, *mediaRange)) {
    throw ValueException<OrvTime>("invalid media trim end offset", offset);
  }
  OrvTime const newTrackDuration = track->duration - offset;
  SafeRational const span = media().maxRationalMediaEnd() - media().minRationalMediaStart();
  SafeRational const newDuration =
      snap(SafeRational(newTrackDuration) / media().rationalScalar(), span);
  track->duration = newTrackDuration;
  mediaRange->duration = newDuration;
}

OrvTime RationalTemporalEditor::trimEndLimit(Range<OrvTime> const& /*track*/,
                                             Range<SafeRational> const& mediaRange,
                                             SafeRational scalar, SafeRational maxMediaEnd) const {
  if (maxMediaEnd == kLatestEdit) {
    return kEarliestEdit;
  }
  SafeRational const mediaEnd = mediaRange.start + mediaRange.duration;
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
  return RationalUtil::toOrvTime(SafeRational(-1) *
                                 RationalUtil::Floor((mediaRange.start - minMediaStart) * scalar));
}

void RationalTemporalEditor::restoreState(Range<OrvTime>* track, Range<SafeRational>* mediaRange,
                                          SafeRational* scalar, SafeRational* minMediaStart,
                                          SafeRational* maxMediaEnd,
                                          std::shared_ptr<MediaState> const& state) {
  MediaState const& restored = stateToRestore(state);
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
  OrvTime const rounded =
      RationalUtil::toOrvTime(RationalUtil::Round(range.duration * restored.scalar()));
  if (rounded != restored.trackRange().duration) {
    throw ValueException<SafeRational const>("restored scalar is inconsistent with restored ranges",
                                             restored.scalar());
  }
  *track = restored.trackRange();
  *mediaRange = range;
  *scalar = restored.scalar();
  *minMediaStart = restored.minMediaStart();
  *maxMediaEnd = restored.maxMediaEnd();
}

}  // namespace Orvanta
