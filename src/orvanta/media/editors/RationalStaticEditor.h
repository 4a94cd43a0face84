#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/editors/RationalMediaEditor.h"

namespace Orvanta {

// The exact editing rules of a still (image, text box, image or audio transition, mixer
// effect): a still has no source time to run out of, so a move or trim changes the track range
// only, and the media range is never touched. A trim is refused when it would leave a length
// below 0, and every edit when a time of the new track range (start, duration or end) would be
// no 64-bit time. A start trim also adds its offset, converted into source time (offset over
// the media's `rationalScalar()`), to the still's running sum of start trims when the still
// keeps one.
class ORVANTA_EXPORT RationalStaticEditor : public RationalMediaEditor {
 public:
  // `trimStartSum` is the still's running sum in source time, or null for none; the still
  // owns it.
  RationalStaticEditor(Media const* media, RationalTime* trimStartSum);
  ~RationalStaticEditor() override;

  // Track start += offset. Throws `ValueException<OrvTime>` "invalid media move offset"
  // carrying `offset`, changing nothing, when the moved range does not fit in 64 bits.
  void move(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) override;
  // Track start += offset, track duration -= offset, sum += offset / scalar. Throws
  // `ValueException<OrvTime>` "invalid media trim start offset" carrying `offset` unless
  // `validTrimStart`, changing nothing.
  void trimStart(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) override;
  // The trimmed range fits in 64 bits and its duration is at least 0.
  bool validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                      Range<SafeRational> const& mediaRange) const override;
  // Track duration -= offset. Throws `ValueException<OrvTime>` "invalid media trim end offset"
  // carrying `offset` unless `validTrimEnd`, changing nothing.
  void trimEnd(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) override;
  // As `validTrimStart`, for the end.
  bool validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                    Range<SafeRational> const& mediaRange) const override;
  // Both edges are unlimited: the smallest `OrvTime`.
  OrvTime trimEndLimit(Range<OrvTime> const& track, Range<SafeRational> const& mediaRange,
                       SafeRational scalar, SafeRational maxMediaEnd) const override;
  OrvTime trimStartLimit(Range<OrvTime> const& track, Range<SafeRational> const& mediaRange,
                         SafeRational scalar, SafeRational minMediaStart) const override;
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
