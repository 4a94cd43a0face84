#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/media/MediaEditor.h"

namespace Orvanta {

// The editing rules of a still (image, text box, transition): it has no source time to run
// out of, so any move or trim is accepted and only the track range changes; the media range
// is never touched. A start trim also adds its offset to the still's running sum of start
// trims, when the still keeps one. Track times wrap modulo 2^64 rather than overflow.
class ORVANTA_EXPORT StaticEditor : public MediaEditor {
 public:
  // `trimStartSum` is the still's running sum, or null for none; the still owns it.
  StaticEditor(Media const* media, OrvTime* trimStartSum);
  ~StaticEditor() override;

  // Track start += offset.
  void move(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) override;
  // Track start += offset, track duration -= offset, sum += offset.
  void trimStart(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) override;
  // Always true.
  bool validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                      Range<double> const& mediaRange) const override;
  // Track duration -= offset.
  void trimEnd(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) override;
  // Always true.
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
