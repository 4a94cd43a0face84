#pragma once

#include <optional>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"

namespace Orvanta::detail {

// Track-time arithmetic that refuses what does not fit: where `wrappingAdd` would wrap, these
// answer none.

// a + b, or none when the sum is no 64-bit time.
inline std::optional<OrvTime> checkedAdd(OrvTime a, OrvTime b) {
  OrvTime sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return std::nullopt;
  }
  return sum;
}

// a - b, or none when the difference is no 64-bit time.
inline std::optional<OrvTime> checkedSubtract(OrvTime a, OrvTime b) {
  OrvTime difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) {
    return std::nullopt;
  }
  return difference;
}

// Whether the end of `range`, start + duration, is a 64-bit time.
inline bool endFits(Range<OrvTime> const& range) {
  return checkedAdd(range.start, range.duration).has_value();
}

// The range (start, duration) when both are set and its end fits too; else none.
inline std::optional<Range<OrvTime>> fittingRange(std::optional<OrvTime> start,
                                                  std::optional<OrvTime> duration) {
  if (!start || !duration || !endFits(Range<OrvTime>(*start, *duration))) {
    return std::nullopt;
  }
  return Range<OrvTime>(*start, *duration);
}

}  // namespace Orvanta::detail
