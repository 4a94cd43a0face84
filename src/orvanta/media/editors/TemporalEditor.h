#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/media/editors/MediaEditor.h"

namespace Orvanta {

// The editing rules of a time-based media (video, audio, caption) in doubles. Trimming moves
// the part of the source the media shows: a start trim moves the media start and keeps the
// media end, an end trim moves the media end; the new media duration is the new track
// duration over the media's `scalar()`, and it must stay above 0 and within the media's
// `minMediaStart()` and `maxMediaEnd()`. Values within 1e-8 of a bound are stored as the
// bound. Moves change the track start only. Every edit is refused when a time of the new track
// range (start, duration or end) would be no 64-bit time.
class ORVANTA_EXPORT TemporalEditor : public MediaEditor {
 public:
  explicit TemporalEditor(Media const* media);
  ~TemporalEditor() override;

  // Track start += offset.
  void move(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) override;
  // Throws `ValueException<OrvTime>` "invalid media trim start offset" carrying `offset`
  // unless `validTrimStart`. Otherwise the track start moves by `offset`, the track duration
  // shrinks by it, the media duration becomes the new track duration over the scalar and the
  // media start follows so that the media end stays.
  void trimStart(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) override;
  // The trimmed track range fits in 64 bits, the new media start lies in [minMediaStart,
  // maxMediaEnd) and the new media duration is valid as for `validTrimEnd`.
  bool validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                      Range<double> const& mediaRange) const override;
  // Throws `ValueException<OrvTime>` "invalid media trim end offset" carrying `offset` unless
  // `validTrimEnd`. Otherwise the track duration shrinks by `offset` and the media duration
  // becomes the new track duration over the scalar; the media start stays.
  void trimEnd(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) override;
  // The trimmed track range fits in 64 bits, its duration is at least 0 and the new media
  // duration is above 0 (by more than 1e-8) and at most `maxMediaEnd`.
  bool validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                    Range<double> const& mediaRange) const override;
  // -floor((maxMediaEnd - media end) × scalar): the offset that extends the media to the end
  // of its source. The smallest `OrvTime` when that is at or below it (an unlimited source).
  OrvTime trimEndLimit(Range<OrvTime> const& track, Range<double> const& mediaRange, double scalar,
                       double maxMediaEnd) const override;
  // -floor((media start - minMediaStart) × scalar), limited the same way.
  OrvTime trimStartLimit(Range<OrvTime> const& track, Range<double> const& mediaRange,
                         double scalar, double minMediaStart) const override;

 private:
  bool durationCheck(OrvTime offset, Range<OrvTime> const& track,
                     Range<double> const& mediaRange) const;
  bool startCheck(OrvTime offset, Range<OrvTime> const& track,
                  Range<double> const& mediaRange) const;
};

}  // namespace Orvanta
