#pragma once

#include <cmath>
#include <limits>

#include "orvanta/foundation/RationalTime.h"

namespace Orvanta::detail {

// The blend of two values by their product with a double and their sum, component by component
// for the records (points, rectangles, matrices): each component of the later value times the
// fraction, each of the earlier one times its complement, then the two added.
template <typename T>
T blend(T const& fromValue, T const& toValue, double fraction) {
  return fromValue * (1 - fraction) + toValue * fraction;
}

// In double precision, truncated toward zero. Two distinct keyframe times with the same
// double give a fraction that is not finite: the left value then holds, as in a step.
// Converting a double outside int's range is undefined, so such a result (only reachable by
// continuing the line far beyond the keyframes) is held at the nearest int.
template <>
inline int blend(int const& fromValue, int const& toValue, double fraction) {
  if (!std::isfinite(fraction)) {
    return fromValue;
  }
  double const result = (1 - fraction) * fromValue + fraction * toValue;
  if (result <= std::numeric_limits<int>::min()) {
    return std::numeric_limits<int>::min();
  }
  if (result >= std::numeric_limits<int>::max()) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(result);
}

// The blend at `time` on the line through the two keyframes.
template <typename T>
T blendAt(T const& fromValue, T const& toValue, RationalTime fromTime, RationalTime toTime,
          double time) {
  double const from = fromTime.asDouble();
  double const fraction = (time - from) / (toTime.asDouble() - from);
  return blend(fromValue, toValue, fraction);
}

}  // namespace Orvanta::detail
