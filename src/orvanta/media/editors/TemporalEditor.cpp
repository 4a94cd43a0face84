/*
 * Trims time-based media in doubles, with a small tolerance for rounding errors. `validTrimStart`
 * and `validTrimEnd` judge an offset against the old ranges; the trims call them first and then
 * compute the new values themselves. The order matters, as the checks need the untrimmed track
 * duration and the later steps the trimmed one.
 */
#include "orvanta/media/editors/TemporalEditor.h"

#include <cmath>
#include <optional>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/foundation/detail/SaturatedTime.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/MediaUtil.h"
#include "orvanta/media/core/detail/TrimArithmetic.h"

namespace Orvanta {

namespace {

constexpr double kTolerance = 1e-8;

// `bound` when `value` lies within the tolerance of it, else `value`.
double snap(double value, double bound) {
  // A NaN fails the comparison and comes back unchanged, so the callers' tests have to deal with
  // it.
  return std::fabs(bound - value) < kTolerance ? bound : value;
}

}  // namespace

TemporalEditor::TemporalEditor(Media const* media) : MediaEditor(media) {}

TemporalEditor::~TemporalEditor() = default;

void TemporalEditor::move(OrvTime offset, Range<OrvTime>* track, Range<double>* /*mediaRange*/) {
  *track = MediaUtil::movedRange(*track, offset);
}

bool TemporalEditor::durationCheck(OrvTime offset, Range<OrvTime> const& track,
                                   Range<double> const& mediaRange) const {
  std::optional<OrvTime> const remaining = detail::checkedSubtract(track.duration, offset);
  if (!remaining || *remaining < 0) {
    return false;
  }
  double const m = mediaRange.duration;
  // With m = 6, 2 units remaining and scalar 0.5 this is 6 - (6 - 4) = 4.
  double const newDuration = m - (m - static_cast<double>(*remaining) / media().scalar());
  // The second test is written as a negation so that a NaN, such as 0 / 0 gives, is refused too;
  // `newDuration <= 0.0` would let it through.
  if (std::fabs(newDuration) < kTolerance || !(newDuration > 0.0)) {
    return false;
  }
  double const maxEnd = media().maxMediaEnd();
  return !(snap(newDuration, maxEnd) > maxEnd);
}

bool TemporalEditor::startCheck(OrvTime offset, Range<OrvTime> const& track,
                                Range<double> const& mediaRange) const {
  std::optional<OrvTime> const remaining = detail::checkedSubtract(track.duration, offset);
  // A negative remainder is not refused here; `validTrimStart` leaves that to `durationCheck`.
  if (!remaining) {
    return false;
  }
  double const newStart =
      mediaRange.start + mediaRange.duration - static_cast<double>(*remaining) / media().scalar();
  double const minStart = media().minMediaStart();
  double const maxEnd = media().maxMediaEnd();
  // The tolerance works in opposite directions at the two bounds. With a minimum of 0, a start of
  // -5e-9 counts as 0 and passes; with a maximum of 10, a start of 9.999999995 counts as 10 and is
  // refused.
  return !(snap(newStart, minStart) < minStart) && !(snap(newStart, maxEnd) >= maxEnd);
}

bool TemporalEditor::validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                                    Range<double> const& mediaRange) const {
  return detail::trimmedStartTrackRange(track, offset) && startCheck(offset, track, mediaRange) &&
         durationCheck(offset, track, mediaRange);
}

bool TemporalEditor::validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                                  Range<double> const& mediaRange) const {
  return detail::trimmedEndTrackRange(track, offset) && durationCheck(offset, track, mediaRange);
}

void TemporalEditor::trimStart(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) {
  // Also ensures that the optional dereferenced below holds a range.
  if (!validTrimStart(offset, *track, *mediaRange)) {
    throw ValueException<OrvTime>("invalid media trim start offset", offset);
  }
  *track = *detail::trimmedStartTrackRange(*track, offset);
  // Read before the media range changes, as the new start is measured back from this end. Media
  // start 2 and duration 6 at scalar 0.5, with a track duration of 3 trimmed by 1, give a duration
  // of 2 / 0.5 = 4 and a start of 8 - 4 = 4.
  double const oldEnd = mediaRange->start + mediaRange->duration;
  double const newDuration =
      snap(static_cast<double>(track->duration) / media().scalar(), media().maxMediaEnd());
  double const newStart = oldEnd - newDuration;
  // Clears a rounding remainder of either sign around zero: -3e-9 is stored as 0.0.
  mediaRange->start = std::fabs(newStart) < kTolerance ? 0.0 : newStart;
  mediaRange->duration = newDuration;
}

void TemporalEditor::trimEnd(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) {
  if (!validTrimEnd(offset, *track, *mediaRange)) {
    throw ValueException<OrvTime>("invalid media trim end offset", offset);
  }
  *track = *detail::trimmedEndTrackRange(*track, offset);
  // `track->duration` is already the trimmed one here; the media start is left alone, so the media
  // end moves.
  mediaRange->duration =
      snap(static_cast<double>(track->duration) / media().scalar(), media().maxMediaEnd());
}

OrvTime TemporalEditor::trimEndLimit(Range<OrvTime> const& /*track*/,
                                     Range<double> const& mediaRange, double scalar,
                                     double maxMediaEnd) const {
  // With the media end at 7.5, the maximum at 10 and scalar 1, the gap of 2.5 is floored to 2 and
  // the limit is -2, which stays inside the source.
  double const mediaEnd = mediaRange.start + mediaRange.duration;
  // At or below the smallest `OrvTime` (or NaN) the edge is unlimited.
  return detail::saturatedTime(-std::floor((maxMediaEnd - mediaEnd) * scalar));
}

OrvTime TemporalEditor::trimStartLimit(Range<OrvTime> const& /*track*/,
                                       Range<double> const& mediaRange, double scalar,
                                       double minMediaStart) const {
  // Media start 1.25 over a minimum of 0 at scalar 2 gives 2.5, floored to 2, so the start may
  // move back by 2 units at most.
  return detail::saturatedTime(-std::floor((mediaRange.start - minMediaStart) * scalar));
}

}  // namespace Orvanta
