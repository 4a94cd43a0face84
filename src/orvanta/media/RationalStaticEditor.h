#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/RationalMediaEditor.h"

namespace Orvanta {

// The exact editing rules of a still (image, text box, image or audio transition, mixer
// effect): any move or trim is accepted and changes the track range only; the media range is
// never touched. A start trim also adds its offset, converted into source time (offset over
// the media's `rationalScalar()`), to the still's running sum of start trims when the still
// keeps one. Track times wrap modulo 2^64 rather than overflow.
class ORVANTA_EXPORT RationalStaticEditor : public RationalMediaEditor {
 public:
  // `trimStartSum` is the still's running sum in source time, or null for none; the still
  // owns it.
  RationalStaticEditor(Media const* media, RationalTime* trimStartSum);
  ~RationalStaticEditor() override;

  // Track start += offset.
  void move(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) override;
  // Track start += offset, track duration -= offset, sum += offset / scalar.
  void trimStart(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) override;
  // Always true.
  bool validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                      Range<SafeRational> const& mediaRange) const override;
  // Track duration -= offset.
  void trimEnd(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) override;
  // Always true.
  bool validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                    Range<SafeRational> const& mediaRange) const override;
  // Both edges are unlimited: the smallest `OrvTime`.
  OrvTime trimEndLimit(Range<OrvTime> const& track, Range<SafeRational> const& mediaRange,
                       SafeRational const& scalar, SafeRational const& maxMediaEnd) const override;
  OrvTime trimStartLimit(Range<OrvTime> const& track, Range<SafeRational> const& mediaRange,
                         SafeRational const& scalar,
                         SafeRational const& minMediaStart) const override;
  // Copies the state's timing without any check. When this editor keeps a sum and the state
  // is a `StaticMediaState`, the sum takes the state's; any other state leaves the sum as it
  // is. Throws `OrvantaException` for a null state, changing nothing.
  void restoreState(Range<OrvTime>* track, Range<SafeRational>* mediaRange, SafeRational* scalar,
                    SafeRational* minMediaStart, SafeRational* maxMediaEnd,
                    std::shared_ptr<MediaState> const& state) override;

 private:
  RationalTime* trimStartSum_;
};

}  // namespace Orvanta
