#pragma once

#include "orvanta/foundation/RationalTime.h"

namespace Orvanta::detail {

// `time.asDouble()`, the same double, without its division for a time in whole units (a
// division by 1 is exact): a blend between keyframes waits for the division of each of its
// three times, and whole units are the common case.
[[gnu::always_inline]] inline double timeAsDouble(RationalTime const& time) {
  return time.denominator() == 1 ? static_cast<double>(time.numerator()) : time.asDouble();
}

}  // namespace Orvanta::detail
