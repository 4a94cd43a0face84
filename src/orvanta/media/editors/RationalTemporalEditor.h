#pragma once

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
// no 64-bit time.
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
  // `validTrimEnd`, without its limit) and the new media start lies at or after the minimum
  // and, for a limited source, before the maximum.
  bool validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                      Range<SafeRational> const& mediaRange) const override;
  // Throws `ValueException<OrvTime>` "invalid media trim end offset" carrying `offset` unless
  // `validTrimEnd`. Otherwise the track duration shrinks by `offset` and the media duration
  // becomes the new track duration over the scalar; the media start stays.
  void trimEnd(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) override;
  // The trimmed track range fits in 64 bits, its duration is at least 0, the new media
  // duration is above 0 and at most the span of the source, and `offset` is at least
  // `trimEndLimit`.
  bool validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                    Range<SafeRational> const& mediaRange) const override;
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
  // Then copies the state's timing. Throws `OrvantaException` for a null state.
  void restoreState(Range<OrvTime>* track, Range<SafeRational>* mediaRange, SafeRational* scalar,
                    SafeRational* minMediaStart, SafeRational* maxMediaEnd,
                    std::shared_ptr<MediaState> const& state) override;

 private:
  // Whether the media duration or the media start a trim leaves is within the limits of the
  // source.
  bool durationCheck(SafeRational newDuration) const;
  bool startCheck(SafeRational newStart) const;
};

}  // namespace Orvanta
