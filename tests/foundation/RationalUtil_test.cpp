/*
 * Pins how a rational turns into whole numbers, integer time and floating point, and how doubles
 * and text turn into rationals. Fixed tables cover signs, ties and the 64-bit limits, and the
 * rational results in them are compared as text so that the denominator is checked too. Rounding
 * is checked a second time on random fractions, against 128-bit arithmetic done in the test
 * itself. Refused input must produce a particular exception type, not just some failure. The
 * locale test changes process-wide state and has to restore it.
 */
#include "orvanta/foundation/RationalUtil.h"

#include <gtest/gtest.h>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <stdexcept>
#include <string>

#include "orvanta/foundation/ValueException.h"
#include "support/text/Limits.h"
#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::kMax;
using testing::kMin;
using testing::textOf;

TEST(RationalUtil, RemaindersAndIntegerTime) {
  struct Case {
    SafeRational value;
    long long mod, res, orvTime;
  };
  // Division truncates toward zero, so Mod takes the sign of the value: -11/4 is -2 with remainder
  // -3. Res is the denominator minus that remainder, here 4 - (-3) = 7, but 0 rather than the
  // denominator when the value is whole, as for 4.
  for (Case const& c : {Case{SafeRational(7, 2), 1, 1, 3}, Case{SafeRational(-7, 2), -1, 3, -3},
                        Case{SafeRational(4), 0, 0, 4}, Case{SafeRational(-11, 4), -3, 7, -2},
                        Case{SafeRational(0), 0, 0, 0}}) {
    EXPECT_EQ(RationalUtil::Mod(c.value), c.mod) << textOf(c.value);
    EXPECT_EQ(RationalUtil::Res(c.value), c.res) << textOf(c.value);
    EXPECT_EQ(RationalUtil::toOrvTime(c.value), c.orvTime) << textOf(c.value);
  }
  // Start and duration convert independently, so the end may differ from toOrvTime(7).
  Range<OrvTime> const r =
      RationalUtil::toOrvTimeRange(Range<SafeRational>(SafeRational(7, 2), SafeRational(7, 2)));
  // Both halves of the range truncate from 7/2 to 3, which puts the converted end at 6, while the
  // exact end 7 converts to 7.
  EXPECT_EQ(r, Range<OrvTime>(3, 3));
  EXPECT_EQ(RationalUtil::toOrvTime(SafeRational(7)), 7);
}

TEST(RationalUtil, FloatingPoint) {
  EXPECT_DOUBLE_EQ(RationalUtil::toDouble(SafeRational(-3, 4)), -0.75);
  EXPECT_EQ(RationalUtil::toFloat(SafeRational(1, 3)), static_cast<float>(1.0 / 3.0));
}

TEST(RationalUtil, RoundingIsExact) {
  struct Case {
    SafeRational value;
    std::string ceil, floor, round;
  };
  // Ties go away from zero: 5/2 rounds to 3 and -5/2 to -3. The numerator 9007199254740993 is 2^53
  // + 1, which a double cannot hold, so rounding by way of double would lose the half and miss the
  // expected ceiling.
  for (Case const& c :
       {Case{SafeRational(7, 2), "4/1", "3/1", "4/1"},
        Case{SafeRational(-7, 2), "-3/1", "-4/1", "-4/1"},
        Case{SafeRational(3), "3/1", "3/1", "3/1"}, Case{SafeRational(5, 2), "3/1", "2/1", "3/1"},
        Case{SafeRational(-5, 2), "-2/1", "-3/1", "-3/1"},
        Case{SafeRational(7, 3), "3/1", "2/1", "2/1"},
        Case{SafeRational(-1, 3), "0/1", "-1/1", "0/1"}, Case{SafeRational(0), "0/1", "0/1", "0/1"},
        Case{SafeRational(9007199254740993LL, 2), "4503599627370497/1", "4503599627370496/1",
             "4503599627370497/1"},
        // Numerators near the 64-bit limits: adding the remainder or one half to them would
        // overflow, yet every result is a whole number that fits.
        Case{SafeRational(9223372036854775783LL, 4294967293LL), "2147483650/1", "2147483649/1",
             "2147483649/1"},
        Case{SafeRational(-9223372036854775783LL, 4294967293LL), "-2147483649/1", "-2147483650/1",
             "-2147483649/1"},
        Case{SafeRational(kMax), "9223372036854775807/1", "9223372036854775807/1",
             "9223372036854775807/1"},
        Case{SafeRational(kMin), "-9223372036854775808/1", "-9223372036854775808/1",
             "-9223372036854775808/1"},
        Case{SafeRational(kMax, 2), "4611686018427387904/1", "4611686018427387903/1",
             "4611686018427387904/1"},
        Case{SafeRational(kMin, 3), "-3074457345618258602/1", "-3074457345618258603/1",
             "-3074457345618258603/1"},
        Case{SafeRational(kMax - 1, kMax), "1/1", "0/1", "1/1"},
        Case{SafeRational(kMin + 1, kMax), "-1/1", "-1/1", "-1/1"}}) {
    EXPECT_EQ(textOf(RationalUtil::Ceil(c.value)), c.ceil) << textOf(c.value);
    EXPECT_EQ(textOf(RationalUtil::Floor(c.value)), c.floor) << textOf(c.value);
    EXPECT_EQ(textOf(RationalUtil::Round(c.value)), c.round) << textOf(c.value);
  }
}

TEST(RationalUtil, RoundingAgreesWithWideArithmetic) {
  // floor, ceiling and round-half-away-from-zero computed in 128 bits.
  std::mt19937_64 random(97);
  // The seed is fixed, so a failing fraction comes up again on the next run.
  for (int i = 0; i < 4000; ++i) {
    // A length of 1 to 63 keeps the shift below between 1 and 63, so the sign bit is clear and the
    // shift is never by the full width. Setting the lowest bit rules out a zero denominator.
    int const length = 1 + static_cast<int>(random() % 63);
    long long const denominator = static_cast<long long>(random() >> (64 - length)) | 1;
    // Shifting by at least 1 leaves a value of at most 2^63 - 1, so negating it cannot overflow.
    auto const numerator = static_cast<long long>(random() >> (1 + random() % 63));
    SafeRational const value(random() % 2 == 0 ? numerator : -numerator, denominator);
    __int128 const n = value.numerator();
    __int128 const d = value.denominator();
    // Integer division truncates, so negative values are worked on their magnitude and negated:
    // for -7/2 the floor is -((7 + 1) / 2) = -4 and the ceiling is -(7 / 2) = -3.
    __int128 const floor = n >= 0 ? n / d : -((-n + d - 1) / d);
    __int128 const ceil = n >= 0 ? (n + d - 1) / d : -(-n / d);
    // Adds one half to the magnitude before truncating, with everything doubled to stay in
    // integers: 7/2 gives (14 + 2) / 4 = 4 and 7/3 gives (14 + 3) / 6 = 2. Putting the sign back
    // afterwards sends ties away from zero.
    __int128 const halfUp = ((n >= 0 ? n : -n) * 2 + d) / (2 * d);
    __int128 const round = n >= 0 ? halfUp : -halfUp;
    ASSERT_EQ(RationalUtil::Floor(value), SafeRational(static_cast<long long>(floor)))
        << textOf(value);
    ASSERT_EQ(RationalUtil::Ceil(value), SafeRational(static_cast<long long>(ceil)))
        << textOf(value);
    ASSERT_EQ(RationalUtil::Round(value), SafeRational(static_cast<long long>(round)))
        << textOf(value);
  }
}

TEST(RationalUtil, FromDoubleApproxBisectsTenThousandths) {
  struct Case {
    double x;
    std::string expected;
  };
  // The result is approximate and need not be the nearest fraction: 1.7 gives 16999/10000, and
  // 1.00001 gives 5001/5000, which is 1.0002. The last input, 2^63 - 1024, is the largest double
  // below 2^63.
  for (Case const& c : {Case{0.5, "1/2"}, Case{2.5, "5/2"}, Case{-0.25, "-1/4"}, Case{3.0, "3/1"},
                        Case{-3.0, "-3/1"}, Case{0.1, "1/10"}, Case{1.7, "16999/10000"},
                        Case{-1.7, "-16999/10000"}, Case{1.00001, "5001/5000"},
                        Case{0.99999, "9999/10000"}, Case{0.0, "0/1"}, Case{-0.0, "0/1"},
                        Case{-0.5, "-1/2"}, Case{9223372036854774784.0, "9223372036854774784/1"}}) {
    EXPECT_EQ(textOf(RationalUtil::fromDoubleApprox(c.x)), c.expected) << c.x;
  }
}

TEST(RationalUtil, FromDoubleApproxRefusesValuesWithoutA64BitIntegerPart) {
  double const inf = std::numeric_limits<double>::infinity();
  // The bound is the same on both sides: 2^63 and -2^63 are both refused.
  for (double const x :
       {std::nan(""), inf, -inf, 9223372036854775808.0, -9223372036854775808.0, 1e300}) {
    try {
      RationalUtil::fromDoubleApprox(x);
      ADD_FAILURE() << x << " was accepted";
    } catch (ValueException<double> const& e) {
      EXPECT_STREQ(e.what(), "value has no 64-bit integer part");
      // NaN never equals itself, so the value carried by the exception needs a separate check.
      if (std::isnan(x)) {
        EXPECT_TRUE(std::isnan(e.value()));
      } else {
        EXPECT_EQ(e.value(), x);
      }
    }
  }
}

TEST(RationalUtil, FromStringReadsWholeTexts) {
  struct Case {
    std::string input;
    std::string expected;
  };
  // Either part may carry a sign, and an empty denominator after the slash counts as 1. Leading
  // zeros do not mean octal: 007/-014 is 7/-14, hence -1/2. In -9223372036854775808/-2 the result
  // fits because reducing gives 2^62.
  for (Case const& c :
       {Case{"3/4", "3/4"}, Case{"-6/8", "-3/4"}, Case{"7", "7/1"}, Case{"3/", "3/1"},
        Case{"+7", "7/1"}, Case{"-0", "0/1"}, Case{"+6/+8", "3/4"}, Case{"007/-014", "-1/2"},
        Case{"-9223372036854775808/-2", "4611686018427387904/1"},
        Case{"1/9223372036854775807", "1/9223372036854775807"},
        Case{"-9223372036854775808", "-9223372036854775808/1"},
        Case{"9223372036854775807", "9223372036854775807/1"}}) {
    EXPECT_EQ(textOf(RationalUtil::fromString(c.input)), c.expected) << c.input;
  }
}

TEST(RationalUtil, FromStringRefusesOtherTexts) {
  // Each part must fit in 64 bits on its own, so 9223372036854775808/2 is refused although the
  // quotient would fit.
  for (std::string const input :
       {"3/4x", "3/x", "/4", "abc", " 3/4", "3/4 ", "", "7 ", " 7", "+", "-", "1,234",
        "9223372036854775808", "-9223372036854775809", "3 /4", "3/ 4", "0x10",
        // A denominator that is there must read as a 64-bit integer.
        "1/99999999999999999999", "5/-", "5/+", "5/-9223372036854775809", "5/x", "5/4/2", "5//2",
        "9223372036854775808/2"}) {
    try {
      RationalUtil::fromString(input);
      ADD_FAILURE() << '"' << input << "\" was accepted";
    } catch (boost::bad_lexical_cast const& e) {
      EXPECT_STREQ(e.what(),
                   "bad lexical cast: source type value could not be interpreted as target");
    }
  }
  // Both parts of 12/0 read as integers, so the error is the rational's own and not a failed cast.
  try {
    RationalUtil::fromString("12/0");
    ADD_FAILURE() << "12/0 was accepted";
  } catch (std::domain_error const& e) {
    EXPECT_STREQ(e.what(), "bad rational: zero denominator");
  }
}

TEST(RationalUtil, FromStringIgnoresTheGlobalLocale) {
  struct Grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale takes ownership of the facet, and global() returns the locale it replaces.
  std::locale const previous =
      std::locale::global(std::locale(std::locale::classic(), new Grouping));
  EXPECT_THROW(RationalUtil::fromString("1,234"), boost::bad_lexical_cast);
  EXPECT_THROW(RationalUtil::fromString("1,234/5"), boost::bad_lexical_cast);
  EXPECT_EQ(RationalUtil::fromString("1234/5"), SafeRational(1234, 5));
  // Later tests in the same process would otherwise run with grouped digits. The checks above use
  // EXPECT, which carries on after a failure and so still reaches this line.
  std::locale::global(previous);
}

}  // namespace
}  // namespace Orvanta
