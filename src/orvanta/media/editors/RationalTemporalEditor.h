#pragma once

#include <optional>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/editors/RationalMediaEditor.h"

namespace Orvanta {

// The exact editing rules of a time-based media (video, audio, caption). Trimming moves the
// part of the source the media shows: a start trim moves the media start and keeps the media
// end, an end trim moves the media end. The new media duration is the new track duration over
// the media's `rationalScalar()`; it must stay above 0 and at most the span of the source
// (maximum media end - minimum media start), and the media start within the limits. Values
// within 1/100000000 of a bound are stored as the bound. Moves change the track start only.
// Every edit is refused when a time of the new track range (start, duration or end) would be
// no 64-bit time, and every trim and stretch when it would leave a timing that `restoreState`
// refuses (the exact arithmetic falls back to an approximation where a result does not fit
// in 64 bits): so each timing an edit leaves can be taken back by the undo of a later edit.
//
// Limits are read from the media (`minRationalMediaStart()`, `maxRationalMediaEnd()`) or
// passed in; a minimum of the smallest, or a maximum of the largest, 64-bit integer means
// that edge of the source is unlimited.
class ORVANTA_EXPORT RationalTemporalEditor : public RationalMediaEditor {
 public:
  explicit RationalTemporalEditor(Media const* media);
  ~RationalTemporalEditor() override;

  // Track start += offset.
  void move(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) override;
  // Throws `ValueException<OrvTime>` "invalid media trim start offset" carrying `offset`
  // unless `validTrimStart`. Otherwise the track start moves by `offset`, the track duration
  // shrinks by it, the media duration becomes the new track duration over the scalar and the
  // media start follows so that the media end stays.
  void trimStart(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) override;
  // The trimmed track range fits in 64 bits, the new media duration is valid (as for
  // `validTrimEnd`, without its limit), the new media start lies at or after the minimum
  // and, for a limited source, before the maximum, and `restoreState` would take the timing
  // the trim leaves.
  bool validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                      Range<SafeRational> const& mediaRange) const override;
  // Throws `ValueException<OrvTime>` "invalid media trim end offset" carrying `offset` unless
  // `validTrimEnd`. Otherwise the track duration shrinks by `offset` and the media duration
  // becomes the new track duration over the scalar; the media start stays.
  void trimEnd(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) override;
  // The trimmed track range fits in 64 bits, its duration is at least 0, the new media
  // duration is above 0 and at most the span of the source, `offset` is at least
  // `trimEndLimit`, and `restoreState` would take the timing the trim leaves.
  bool validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                    Range<SafeRational> const& mediaRange) const override;
  // The shared stretch; besides, throws `ValueException<double>` "invalid media stretch
  // scalar" carrying `scalar` as a double when `restoreState` would refuse the timing it
  // leaves (the media duration at the new scalar, rounded, not the new track duration).
  SafeRational stretch(SafeRational scalar, Range<OrvTime>* track, Range<SafeRational>* mediaRange,
                       SafeRational* currentScalar) override;
  // -floor(scalar × (maxMediaEnd - media end)): the offset that extends the media to the end
  // of its source; the smallest `OrvTime` for an unlimited maximum.
  OrvTime trimEndLimit(Range<OrvTime> const& track, Range<SafeRational> const& mediaRange,
                       SafeRational scalar, SafeRational maxMediaEnd) const override;
  // -floor((media start - minMediaStart) × scalar); the smallest `OrvTime` for an unlimited
  // minimum.
  OrvTime trimStartLimit(Range<OrvTime> const& track, Range<SafeRational> const& mediaRange,
                         SafeRational scalar, SafeRational minMediaStart) const override;
  // Checks the state against its own limits, in this order, each failure a
  // `ValueException<SafeRational const>` that changes nothing:
  //   "restored mediaRange start is less than minimum" (carrying the media start),
  //   "restored mediaRange end is greater than maximum" (carrying the media end),
  //   "restored scalar is inconsistent with restored ranges" (carrying the scalar), when the
  //   media duration × scalar, rounded, is not the track duration.
  void checkRestorable(MediaState const& state) const override;
  // `checkRestorable`, then copies the state's timing. Throws `OrvantaException` for a null
  // state.
  void restoreState(Range<OrvTime>* track, Range<SafeRational>* mediaRange, SafeRational* scalar,
                    SafeRational* minMediaStart, SafeRational* maxMediaEnd,
                    std::shared_ptr<MediaState> const& state) override;

 private:
  // A media's timing: its track range and its media range.
  struct Timing {
    Range<OrvTime> track;
    Range<SafeRational> media;
  };

  // Whether the media duration or the media start a trim leaves is within the limits of the
  // source.
  bool durationCheck(SafeRational newDuration) const;
  bool startCheck(SafeRational newStart) const;
  // The timing a trim of the start (of the end) by `offset` leaves, or none when it refuses.
  std::optional<Timing> startTrimmed(OrvTime offset, Range<OrvTime> const& track,
                                     Range<SafeRational> const& mediaRange) const;
  std::optional<Timing> endTrimmed(OrvTime offset, Range<OrvTime> const& track,
                                   Range<SafeRational> const& mediaRange) const;
  // Whether `restoreState` takes `timing` at `scalar` with the media's limits.
  bool restorable(Timing const& timing, SafeRational scalar) const;
};

}  // namespace Orvanta
