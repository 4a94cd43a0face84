/*
 * Pins down how values are blended between two keyframes along a straight line, for doubles and
 * for ints. The calls pass the two values, their two times, the time asked for as a double, and a
 * lead-in that is 0 throughout. Doubles follow the line beyond both ends, while ints are
 * truncated, held within the int range, and fall back to the left value when no finite fraction
 * exists.
 */
#include "orvanta/parameters/LinearInterpolater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orvanta/parameters/LeftInterpolater.h"

namespace Orvanta {
namespace {

TEST(LinearInterpolater, OneProcessWideLinearInterpolaterPerValueType) {
  auto const first = LinearInterpolater<double>::instance();
  EXPECT_EQ(first, LinearInterpolater<double>::instance());
  EXPECT_EQ(first->ident(), "linr");
  EXPECT_EQ(LinearInterpolater<int>::instance()->ident(), "linr");
}

TEST(LinearInterpolater, OnlyTheProcessWideInstanceIsMarkedAsShared) {
  EXPECT_TRUE(LinearInterpolater<double>::instance()->isSharedLinear());
  EXPECT_TRUE(LinearInterpolater<int>::instance()->isSharedLinear());
  // A separately constructed object of the same type does not count as shared, so the mark belongs
  // to the one object instance() returns.
  EXPECT_FALSE(LinearInterpolater<double>().isSharedLinear());
  EXPECT_FALSE(LeftInterpolater<int>::instance()->isSharedLinear());
}

TEST(LinearInterpolater, DrawsAnUnclampedLineBetweenDoubles) {
  auto const line = LinearInterpolater<double>::instance();
  struct Case {
    double time;
    double expected;
  };
  // The line rises 10 over 4, so time 1 gives 10 * 1/4 = 2.5. Times 6 and -2 lie outside the
  // keyframes and carry on along it to 15 and -5.
  for (Case const c : {Case{1, 2.5}, Case{6, 15}, Case{-2, -5}}) {
    EXPECT_DOUBLE_EQ(line->interpolate(0, 10, RationalTime(0), RationalTime(4), c.time, 0),
                     c.expected)
        << c.time;
  }
  EXPECT_EQ(line->interpolate(7, 7, RationalTime(0), RationalTime(4), 1, 0), 7);
  double const nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(line->interpolate(nan, 1, RationalTime(0), RationalTime(4), 1, 0)));
}

TEST(LinearInterpolater, TruncatesIntegersTowardZero) {
  auto const line = LinearInterpolater<int>::instance();
  EXPECT_EQ(line->interpolate(0, 3, RationalTime(0), RationalTime(2), 1, 0), 1);
  EXPECT_EQ(line->interpolate(0, -3, RationalTime(0), RationalTime(2), 1, 0), -1);
  // A quarter of the way from -10 to 0 is -7.5. Truncating toward zero gives -7, where rounding
  // down would give -8.
  EXPECT_EQ(line->interpolate(-10, 0, RationalTime(0), RationalTime(4), 1, 0), -7);
  EXPECT_EQ(line->interpolate(0, 10, RationalTime(0), RationalTime(10), 9.5, 0), 9);
}

TEST(LinearInterpolater, HoldsIntegersBeyondTheirRangeAtTheNearestInt) {
  auto const line = LinearInterpolater<int>::instance();
  int const max = std::numeric_limits<int>::max();
  int const min = std::numeric_limits<int>::min();
  EXPECT_EQ(line->interpolate(0, max, RationalTime(0), RationalTime(1), 3, 0), max);
  EXPECT_EQ(line->interpolate(0, max, RationalTime(0), RationalTime(1), -3, 0), min);
}

TEST(LinearInterpolater, HoldsTheLeftIntegerWhenTheFractionIsNotFinite) {
  auto const line = LinearInterpolater<int>::instance();
  double const nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(line->interpolate(5, 9, RationalTime(0), RationalTime(1), nan, 0), 5);
  // Distinct keyframe times whose doubles are equal.
  RationalTime const from(1LL << 60);
  // A double has 53 bits of mantissa, so 2^60 + 1 rounds to 2^60 and the span between the two
  // times becomes zero. The fraction is then 0/0 at the start and infinite 1e6 later, and both
  // must yield the left value 5.
  RationalTime const to((1LL << 60) + 1);
  EXPECT_EQ(line->interpolate(5, 9, from, to, from.asDouble(), 0), 5);
  EXPECT_EQ(line->interpolate(5, 9, from, to, from.asDouble() + 1e6, 0), 5);
}

}  // namespace
}  // namespace Orvanta
