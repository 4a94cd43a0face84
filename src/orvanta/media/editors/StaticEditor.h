#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/media/editors/MediaEditor.h"

namespace Orvanta {

// The editing rules of a still (image, text box, transition): it has no source time to run
// out of, so a move or trim changes only the track range; the media range is never touched. A
// trim is refused when it would leave a length below 0, and every edit when a time of the new
// track range (start, duration or end) would be no 64-bit time. A start trim also adds its
// offset to the still's running sum of start trims, when the still keeps one.
class ORVANTA_EXPORT StaticEditor : public MediaEditor {
 public:
  // `trimStartSum` is the still's running sum, or null for none; the still owns it.
  StaticEditor(Media const* media, OrvTime* trimStartSum);
  ~StaticEditor() override;

  // Track start += offset. Throws `ValueException<OrvTime>` "invalid media move offset"
  // carrying `offset`, changing nothing, when the moved range does not fit in 64 bits.
  void move(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) override;
  // Track start += offset, track duration -= offset, sum += offset (wrapping). Throws
  // `ValueException<OrvTime>` "invalid media trim start offset" carrying `offset` unless
  // `validTrimStart`, changing nothing.
  void trimStart(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) override;
  // The trimmed range fits in 64 bits and its duration is at least 0.
  bool validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                      Range<double> const& mediaRange) const override;
  // Track duration -= offset. Throws `ValueException<OrvTime>` "invalid media trim end offset"
  // carrying `offset` unless `validTrimEnd`, changing nothing.
  void trimEnd(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) override;
  // As `validTrimStart`, for the end.
  bool validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                    Range<double> const& mediaRange) const override;
  // Both edges are unlimited: the smallest `OrvTime`.
  OrvTime trimEndLimit(Range<OrvTime> const& track, Range<double> const& mediaRange, double scalar,
                       double maxMediaEnd) const override;
  OrvTime trimStartLimit(Range<OrvTime> const& track, Range<double> const& mediaRange,
                         double scalar, double minMediaStart) const override;

 private:
  OrvTime* trimStartSum_;
};

}  // namespace Orvanta
