/*
 * Tests a half-open range, kept as a start and a duration, over integer, floating-point and
 * rational time types. The end is computed from the two fields each time, so changing either one
 * moves it. Intersection, containment and position differ in how they treat the end point, which
 * is what most of the cases probe. The text form prints start and duration, not start and end.
 */
#include "orvanta/foundation/Range.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include "orvanta/foundation/OrvTime.h"
#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::textOf;

using TimeRange = Range<OrvTime>;
using RationalRange = Range<SafeRational>;

TEST(Range, DefaultsToZeroAndStoresWhatItIsGiven) {
  EXPECT_EQ(textOf(TimeRange()), "(0,0)");
  EXPECT_EQ(textOf(Range<double>()), "(0,0)");
  EXPECT_EQ(textOf(RationalRange()), "(0/1,0/1)");
  EXPECT_EQ(textOf(Range<RationalTime>()), "(0/1,0/1)");

  TimeRange negative(10, -4);  // no invariant: stored unchanged
  EXPECT_EQ(negative.start, 10);
  EXPECT_EQ(negative.duration, -4);
  // 10 + -4: a negative duration puts the end before the start.
  EXPECT_EQ(negative.end(), 6);
  negative.start = 1;
  EXPECT_EQ(negative, TimeRange(1, -4));
}

TEST(Range, IntersectionOfIntegerRanges) {
  struct Case {
    TimeRange a, b, expected;
    bool intersects;
  };
  // The overlap runs from the later start to the earlier end: for (-8,4) and (-6,10) that is -6 to
  // -4, hence (-6,2). Touching ranges give an empty range at the shared point, ranges further
  // apart give (0,0), and neither counts as intersecting.
  for (Case const& c :
       {Case{{0, 10}, {10, 5}, {10, 0}, false},  // touching
        Case{{0, 10}, {20, 5}, {0, 0}, false},   // apart
        Case{{0, 10}, {5, 10}, {5, 5}, true}, Case{{5, 10}, {0, 10}, {5, 5}, true},
        Case{{0, 10}, {2, 3}, {2, 3}, true}, Case{{-8, 4}, {-6, 10}, {-6, 2}, true}}) {
    EXPECT_EQ(c.a.intersection(c.b), c.expected) << textOf(c.a) << " " << textOf(c.b);
    EXPECT_EQ(c.a.intersects(c.b), c.intersects) << textOf(c.a) << " " << textOf(c.b);
  }
}

TEST(Range, IntersectionOfRationalRanges) {
  RationalRange const a(SafeRational(1, 3), SafeRational(1));  // [1/3, 4/3)
  RationalRange const b(SafeRational(1, 2), SafeRational(2));  // [1/2, 5/2)
  // From 1/2 to the earlier end 4/3 is 8/6 - 3/6 = 5/6, held exactly.
  EXPECT_EQ(a.intersection(b), RationalRange(SafeRational(1, 2), SafeRational(5, 6)));
  EXPECT_TRUE(a.intersects(b));

  RationalRange const touching(SafeRational(4, 3), SafeRational(1));
  EXPECT_EQ(a.intersection(touching), RationalRange(SafeRational(4, 3), SafeRational(0)));
  EXPECT_FALSE(a.intersects(touching));

  RationalRange const apart(SafeRational(2), SafeRational(1));
  // Apart, the result is the default range at zero, not an empty range near either operand.
  // Callers should ask intersects rather than look at the start.
  EXPECT_EQ(a.intersection(apart), RationalRange());
  EXPECT_FALSE(a.intersects(apart));

  // Ends go through the guarded sum: an end beyond 2^63 saturates instead of wrapping.
  long long const max = std::numeric_limits<long long>::max();
  RationalRange const huge(SafeRational(max - 1), SafeRational(10));
  // The true sum would be 2^63 + 8, so the end stops at 2^63 - 1.
  EXPECT_EQ(huge.end(), SafeRational(max));
  EXPECT_FALSE(huge.intersects(RationalRange(SafeRational(0), SafeRational(10))));
}

TEST(Range, ContainmentIncludesTheStartOnly) {
  Range<RationalTime> const r(RationalTime(1, 2), RationalTime(3, 2));  // [1/2, 2)
  EXPECT_TRUE(r.contains(RationalTime(1, 2)));
  EXPECT_TRUE(r.contains(RationalTime(199, 100)));
  EXPECT_FALSE(r.contains(RationalTime(2)));
  EXPECT_FALSE(r.contains(RationalTime(1, 3)));
  // With no duration, start and end coincide, so a range does not even contain its own start.
  EXPECT_FALSE(Range<RationalTime>(RationalTime(1), RationalTime(0)).contains(RationalTime(1)));
  EXPECT_EQ(r.end(), RationalTime(2));
}

TEST(Range, PositionOfATime) {
  TimeRange const r(10, 5);
  struct Case {
    OrvTime t;
    RangePosition expected;
  };
  // Unlike contains, positionOf tells the end apart from the outside: 15 ends the range 10 to 15
  // and gives AtEnd, while 16 is Outside.
  for (Case const& c : {Case{9, RangePosition::Outside}, Case{10, RangePosition::AtStart},
                        Case{12, RangePosition::Inside}, Case{15, RangePosition::AtEnd},
                        Case{16, RangePosition::Outside}}) {
    EXPECT_EQ(r.positionOf(c.t), c.expected) << c.t;
  }
  // 7 is both start and end here, and the start is tested first.
  EXPECT_EQ(TimeRange(7, 0).positionOf(7), RangePosition::AtStart);
  // The numeric values are fixed as well, so reordering the enumerators breaks this test.
  EXPECT_EQ(static_cast<int>(RangePosition::Inside), 3);
  EXPECT_EQ(static_cast<int>(RangePosition::AtStart), 2);
  EXPECT_EQ(static_cast<int>(RangePosition::AtEnd), 1);
  EXPECT_EQ(static_cast<int>(RangePosition::Outside), 0);
}

TEST(Range, EqualityComparesStartAndDuration) {
  EXPECT_TRUE(TimeRange(1, 2) == TimeRange(1, 2));
  EXPECT_TRUE(TimeRange(1, 2) != TimeRange(1, 3));
  EXPECT_TRUE(TimeRange(1, 2) != TimeRange(0, 2));
  EXPECT_TRUE(Range<double>(0.5, 1.0) == Range<double>(0.5, 1.0));
  EXPECT_TRUE(Range<double>(0.5, 1.0) != Range<double>(0.5, 1.0 + 1e-15));
  // Rationals compare by value: 2/4 is reduced to 1/2.
  EXPECT_TRUE(Range<RationalTime>(RationalTime(2, 4), RationalTime(1)) ==
              Range<RationalTime>(RationalTime(1, 2), RationalTime(1)));
  EXPECT_FALSE(Range<RationalTime>(RationalTime(1, 2), RationalTime(1)) !=
               Range<RationalTime>(RationalTime(1, 2), RationalTime(1)));
}

TEST(Range, IntegerRangeAsRationalRange) {
  EXPECT_EQ(TimeRange(-3, 7).asRationalRange(), RationalRange(SafeRational(-3), SafeRational(7)));
}

TEST(Range, TextFormInTheClassicLocale) {
  EXPECT_EQ(textOf(TimeRange(10, 5)), "(10,5)");
  EXPECT_EQ(textOf(TimeRange(-1, std::numeric_limits<long long>::min())),
            "(-1,-9223372036854775808)");
  EXPECT_EQ(textOf(Range<RationalTime>(RationalTime(0), RationalTime(5))), "(0/1,5/1)");
  EXPECT_EQ(textOf(Range<RationalTime>(RationalTime(-134217728), RationalTime(-1))),
            "(-134217728/1,-1/1)");
  EXPECT_EQ(textOf(RationalRange(SafeRational(10, 4), SafeRational(-1, 3))), "(5/2,-1/3)");
  // The default stream precision of six significant digits applies, which turns the duration into
  // exponent form.
  EXPECT_EQ(textOf(Range<double>(0.5, 1234567.25)), "(0.5,1.23457e+06)");

  // A locale that writes a decimal comma and groups digits in threes with dots, so any leak of the
  // stream's locale into the output becomes visible.
  struct Separators : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  std::ostringstream out;
  // The locale owns the facet and deletes it, so the bare new needs no matching delete.
  out.imbue(std::locale(std::locale::classic(), new Separators));
  out << std::setprecision(10) << Range<double>(0.5, 1234567.25) << ' ' << TimeRange(1234567, 0);
  // The stream's precision of 10 is honoured, which keeps the .25, but its punctuation is not: the
  // decimal point stays and 1234567 is not grouped.
  EXPECT_EQ(out.str(), "(0.5,1234567.25) (1234567,0)");
}

}  // namespace
}  // namespace Orvanta
