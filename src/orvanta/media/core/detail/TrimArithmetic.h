#pragma once

#include <optional>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/detail/CheckedTime.h"

namespace Orvanta::detail {

// The track range after each timing edit of a media, or none when its start, duration or end
// is no 64-bit time: an edit no media can take. The editors and the previews of `MediaUtil`
// compute with these, so a preview refuses exactly what its edit refuses.

// After a move by `offset`: (start + offset, duration).
inline std::optional<Range<OrvTime>> movedTrackRange(Range<OrvTime> const& range, OrvTime offset) {
  return fittingRange(checkedAdd(range.start, offset), range.duration);
}

// After a trim of the start by `offset`: (start + offset, duration - offset).
inline std::optional<Range<OrvTime>> trimmedStartTrackRange(Range<OrvTime> const& range,
                                                            OrvTime offset) {
  return fittingRange(checkedAdd(range.start, offset), checkedSubtract(range.duration, offset));
}

// After a trim of the end by `offset`: (start, duration - offset).
inline std::optional<Range<OrvTime>> trimmedEndTrackRange(Range<OrvTime> const& range,
                                                          OrvTime offset) {
  return fittingRange(range.start, checkedSubtract(range.duration, offset));
}

}  // namespace Orvanta::detail
