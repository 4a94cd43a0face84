#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Checks of doubles, for results of geometry that may have divided by zero.
class ORVANTA_EXPORT FloatingPointUtil {
 public:
  FloatingPointUtil() = delete;

  // False only for NaN; true for infinities.
  static bool IsNumber(double x);
  // Between the lowest and the largest finite double; false for NaN and infinities.
  static bool IsFiniteNumber(double x);
  // False for NaN (quiet or signalling) and infinities; true for zeros, subnormal and normal
  // numbers.
  static bool IsValidFloatingPoint(double x);
};

}  // namespace Orvanta
