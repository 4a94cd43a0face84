#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/editors/MediaEditor.h"
#include "orvanta/media/editors/RationalMediaEditor.h"

namespace Orvanta {

// The editing rules of a still, written once for both editor families: `Base` is
// `MediaEditor` (media ranges in doubles) or `RationalMediaEditor` (exact), `Value` the type of
// its media times. A still has no source time to run out of, so a move or trim changes only the
// track range; the media range is never touched. A trim is refused when it would leave a length
// below 0, and every edit when a time of the new track range (start, duration or end) would be
// no 64-bit time. A start trim is first handed to `addStartTrim`, where a still keeps its
// running sum of start trims: a refusal there leaves the track range as it was.
template <typename Base, typename Value>
class ORVANTA_EXPORT StillEditorRules : public Base {
 public:
  // Track start += offset. Throws `ValueException<OrvTime>` "invalid media move offset"
  // carrying `offset`, changing nothing, when the moved range does not fit in 64 bits.
  void move(OrvTime offset, Range<OrvTime>* track, Range<Value>* mediaRange) override;
  // Track start += offset, track duration -= offset, and the offset handed to `addStartTrim`.
  // Throws `ValueException<OrvTime>` "invalid media trim start offset" carrying `offset` unless
  // `validTrimStart`, changing nothing.
  void trimStart(OrvTime offset, Range<OrvTime>* track, Range<Value>* mediaRange) override;
  // The trimmed range fits in 64 bits and its duration is at least 0.
  bool validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                      Range<Value> const& mediaRange) const override;
  // Track duration -= offset. Throws `ValueException<OrvTime>` "invalid media trim end offset"
  // carrying `offset` unless `validTrimEnd`, changing nothing.
  void trimEnd(OrvTime offset, Range<OrvTime>* track, Range<Value>* mediaRange) override;
  // As `validTrimStart`, for the end.
  bool validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                    Range<Value> const& mediaRange) const override;
  // Both edges are unlimited: the smallest `OrvTime`.
  OrvTime trimEndLimit(Range<OrvTime> const& track, Range<Value> const& mediaRange, Value scalar,
                       Value maxMediaEnd) const override;
  OrvTime trimStartLimit(Range<OrvTime> const& track, Range<Value> const& mediaRange, Value scalar,
                         Value minMediaStart) const override;

 protected:
  using Base::Base;

 private:
  // Adds an accepted start trim of `offset` (track time) to the still's running sum, if it
  // keeps one.
  virtual void addStartTrim(OrvTime offset) = 0;
};

extern template class ORVANTA_EXPORT StillEditorRules<MediaEditor, double>;
extern template class ORVANTA_EXPORT StillEditorRules<RationalMediaEditor, SafeRational>;

}  // namespace Orvanta
