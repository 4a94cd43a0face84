/*
 * Tells ordinary doubles from NaN and infinities, by library classification or by plain
 * comparison.
 */
#include "orvanta/foundation/FloatingPointUtil.h"

#include <cmath>
#include <limits>

namespace Orvanta {

bool FloatingPointUtil::IsNumber(double x) {
  return !std::isnan(x);
}

// NaN fails both comparisons and each infinity fails one, so neither needs a test of its own.
bool FloatingPointUtil::IsFiniteNumber(double x) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  return -kLargest <= x && x <= kLargest;
}

bool FloatingPointUtil::IsValidFloatingPoint(double x) {
  switch (std::fpclassify(x)) {
    case FP_NAN:
    case FP_INFINITE:
      return false;
    default:
      return true;
  }
}

}  // namespace Orvanta
