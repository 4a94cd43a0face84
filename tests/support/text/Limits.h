#pragma once

#include <limits>

#include "orvanta/foundation/OrvTime.h"

namespace Orvanta::testing {

// The extreme and special values tests push the arithmetic with.
inline constexpr long long kMax = std::numeric_limits<long long>::max();
inline constexpr long long kMin = std::numeric_limits<long long>::min();
inline constexpr OrvTime kSmallest = std::numeric_limits<OrvTime>::min();
inline constexpr OrvTime kLargest = std::numeric_limits<OrvTime>::max();
inline constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
inline constexpr float kNanF = std::numeric_limits<float>::quiet_NaN();

}  // namespace Orvanta::testing
