/*
 * Runs three floating-point predicates over a table of doubles that covers zeros, a denormal, the
 * finite extremes, infinities and NaNs.
 */
#include "orvanta/foundation/FloatingPointUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace Orvanta {
namespace {

TEST(FloatingPointUtil, ClassifiesEveryKindOfDouble) {
  using Limits = std::numeric_limits<double>;
  struct Case {
    double value;
    // True for the infinities as well; in this table only the NaNs are not numbers.
    bool isNumber;
    bool isFinite;
    bool isValid;
  };
  // The expected values of isFinite and isValid agree in every row, so the infinities are what
  // sets isNumber apart from them.
  Case const cases[] = {
      {0.0, true, true, true},
      {-0.0, true, true, true},
      {1.5, true, true, true},
      {Limits::denorm_min(), true, true, true},
      {Limits::max(), true, true, true},
      {Limits::lowest(), true, true, true},
      {Limits::infinity(), true, false, false},
      {-Limits::infinity(), true, false, false},
      {Limits::quiet_NaN(), false, false, false},
      {Limits::signaling_NaN(), false, false, false},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(FloatingPointUtil::IsNumber(c.value), c.isNumber) << c.value;
    EXPECT_EQ(FloatingPointUtil::IsFiniteNumber(c.value), c.isFinite) << c.value;
    EXPECT_EQ(FloatingPointUtil::IsValidFloatingPoint(c.value), c.isValid) << c.value;
  }
}

}  // namespace
}  // namespace Orvanta
