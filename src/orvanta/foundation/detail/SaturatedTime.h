#pragma once

#include <limits>

#include "orvanta/foundation/OrvTime.h"

namespace Orvanta::detail {

// `value` truncated toward zero to a whole `OrvTime`. Values beyond the 64-bit range give its
// limits; NaN gives the smallest.
inline OrvTime saturatedTime(double value) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!(value > -kTwoTo63)) {
    return std::numeric_limits<OrvTime>::min();
  }
  if (value >= kTwoTo63) {
    return std::numeric_limits<OrvTime>::max();
  }
  return static_cast<OrvTime>(value);
}

}  // namespace Orvanta::detail
