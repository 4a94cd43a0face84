/*
 * Tests a time value that wraps an exact rational number and forwards its arithmetic, ordering and
 * text form. Values are kept reduced with a positive denominator, so equal times have the same
 * text. The binary operators saturate at the 64-bit limits where the tests push them there, while
 * a zero divisor or a denominator that cannot be stored throws and leaves the target unchanged.
 */
#include "orvanta/foundation/RationalTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/text/Limits.h"
#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::kMax;
using testing::kMin;
using testing::textOf;

TEST(RationalTime, SharesTheValueOfSafeRational) {
  EXPECT_EQ(RationalTime(2, 4), RationalTime(1, 2));
  // The sign moves to the numerator and the fraction is reduced by 2.
  EXPECT_EQ(RationalTime(6, -4).asRational(), SafeRational(-3, 2));
  EXPECT_EQ(RationalTime(SafeRational(10, 4)), RationalTime(5, 2));
  EXPECT_EQ(RationalTime(7), RationalTime(7, 1));
  EXPECT_EQ(RationalTime().asRational(), SafeRational(0));
  EXPECT_EQ(RationalTime(3, 4).numerator(), 3);
  EXPECT_EQ(RationalTime(3, 4).denominator(), 4);
  EXPECT_DOUBLE_EQ(RationalTime(-3, 4).asDouble(), -0.75);
  EXPECT_THROW(RationalTime(1, 0), std::domain_error);
}

TEST(RationalTime, ForwardsTheGuardedAndTheCompoundArithmetic) {
  EXPECT_EQ(RationalTime(1, 3) + RationalTime(1, 6), RationalTime(1, 2));
  EXPECT_EQ(RationalTime(1, 3) - RationalTime(1, 3), RationalTime(0));
  EXPECT_EQ(RationalTime(2, 3) * RationalTime(3, 2), RationalTime(1));
  EXPECT_EQ(RationalTime(1, 2) / RationalTime(1, 4), RationalTime(2));
  EXPECT_EQ(RationalTime(kMax) + RationalTime(1), RationalTime(kMax));
  // Exact whenever the result fits, even where doubles cannot tell the operands apart.
  EXPECT_EQ(RationalTime((1LL << 62) + 1) - RationalTime(1LL << 62), RationalTime(1));
  // The second operand is the double nearest to 1/3, written as a fraction over 2^54, so in
  // doubles the difference would be 0. Exactly, it is (2^54 - 3 * 6004799503160661) / (3 * 2^54),
  // whose numerator is 1.
  EXPECT_EQ(RationalTime(1, 3) - RationalTime(6004799503160661, 18014398509481984),
            RationalTime(1, 54043195528445952));
  // The magnitude of the minimum is 2^63, one more than the maximum, so negation saturates.
  EXPECT_EQ(-RationalTime(kMin), RationalTime(kMax));
  EXPECT_THROW(RationalTime(1) / RationalTime(0), std::domain_error);

  RationalTime t(1, 3);
  t += RationalTime(1, 6);
  EXPECT_EQ(t, RationalTime(1, 2));
  t -= RationalTime(1);
  EXPECT_EQ(t, RationalTime(-1, 2));
  t *= RationalTime(-4);
  EXPECT_EQ(t, RationalTime(2));
  t /= RationalTime(3);
  EXPECT_EQ(t, RationalTime(2, 3));
  EXPECT_THROW(t /= RationalTime(0), std::domain_error);
  // The failed division must not have touched the value.
  EXPECT_EQ(t, RationalTime(2, 3));
  // A denominator beyond 64 bits is refused, never stored wrapped.
  RationalTime small(1, 1LL << 32);
  // 2^32 times 2^32 is 2^64, and with a numerator of 1 nothing can be cancelled to make it fit.
  EXPECT_THROW(small /= RationalTime(1LL << 32), std::domain_error);
  EXPECT_EQ(small, RationalTime(1, 1LL << 32));
}

TEST(RationalTime, OrdersKeyframeTimesBetweenTheSentinels) {
  // The smallest and largest whole times sort before and after the ordinary keys, so they can mark
  // the open ends of a keyframe map.
  RationalTime const before(kMin, 1);
  RationalTime const after(kMax, 1);
  // Inserted out of order on purpose; iterating the map shows the order given by the comparison.
  // 7/3 and 5/2 differ by only 1/6.
  std::map<RationalTime, int> keys{{RationalTime(5, 2), 1},
                                   {after, 2},
                                   {RationalTime(-1, 3), 3},
                                   {before, 4},
                                   {RationalTime(7, 3), 5}};
  std::string order;
  for (auto const& [time, value] : keys) {
    order += textOf(time) + " ";
  }
  EXPECT_EQ(order, "-9223372036854775808/1 -1/3 7/3 5/2 9223372036854775807/1 ");
  EXPECT_TRUE(RationalTime(7, 3) <= RationalTime(7, 3));
  EXPECT_TRUE(RationalTime(5, 2) >= RationalTime(7, 3));
  EXPECT_TRUE(RationalTime(5, 2) > RationalTime(7, 3));
  EXPECT_TRUE(RationalTime(5, 2) != RationalTime(7, 3));
}

TEST(RationalTime, TextFormAndReader) {
  EXPECT_EQ(textOf(RationalTime(10, 4)), "5/2");
  EXPECT_EQ(textOf(RationalTime(0)), "0/1");

  // The first value needs reducing and a sign change, and the second has no denominator, which
  // reads as 12/1.
  std::istringstream in("6/-8 12");
  RationalTime first;
  RationalTime second;
  in >> first >> second;
  EXPECT_EQ(first, RationalTime(-3, 4));
  EXPECT_EQ(second, RationalTime(12));

  std::istringstream bad("x");
  RationalTime kept(1, 2);
  bad >> kept;
  EXPECT_TRUE(bad.fail());
  // A read that fails leaves the previous value in place.
  EXPECT_EQ(kept, RationalTime(1, 2));
}

}  // namespace
}  // namespace Orvanta
