#include "orvanta/foundation/SafeRational.h"

#include <gtest/gtest.h>

#include <boost/rational.hpp>
#include <limits>
#include <locale>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/TextForm.h"

namespace Orvanta {
namespace {

using testing::textOf;

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

// Runs f and returns the message of the std::domain_error it throws ("" when none).
template <typename F>
std::string domainError(F&& f) {
  try {
    f();
  } catch (std::domain_error const& e) {
    return e.what();
  }
  return "";
}

TEST(SafeRational, NormalisesOnConstruction) {
  struct Case {
    long long numerator, denominator;
    std::string expected;
  };
  for (Case const& c :
       {Case{6, -4, "-3/2"}, Case{0, -5, "0/1"}, Case{2, 4, "1/2"}, Case{-6, -8, "3/4"},
        Case{kMin, kMin, "1/1"}, Case{kMin, 2, "-4611686018427387904/1"},
        Case{2, kMin, "-1/4611686018427387904"}, Case{kMax, kMax, "1/1"}}) {
    EXPECT_EQ(textOf(SafeRational(c.numerator, c.denominator)), c.expected)
        << c.numerator << "/" << c.denominator;
  }
  EXPECT_EQ(textOf(SafeRational()), "0/1");
  EXPECT_EQ(textOf(SafeRational(-3)), "-3/1");
  EXPECT_EQ(textOf(SafeRational(boost::rational<long long>(6, 4))), "3/2");
}

TEST(SafeRational, ZeroDenominatorThrowsTheRationalError) {
  EXPECT_EQ(domainError([] { SafeRational(1, 0); }), "bad rational: zero denominator");
  EXPECT_THROW(SafeRational(1, 0), boost::bad_rational);

  SafeRational value(1, 2);
  EXPECT_EQ(domainError([&] { value.assign(7, 0); }), "bad rational: zero denominator");
  EXPECT_EQ(value, SafeRational(1, 2));
}

TEST(SafeRational, DenominatorReducingToMinus2To63Throws) {
  // -2^63 has no positive 64-bit counterpart, so the value cannot be stored normalised.
  EXPECT_EQ(domainError([] { SafeRational(1, kMin); }),
            "bad rational: non-zero singular denominator");
  EXPECT_EQ(domainError([] { SafeRational(-3, kMin); }),
            "bad rational: non-zero singular denominator");

  // 2^63 is out of range as well; wrapping it to -2^63 would flip the sign.
  EXPECT_EQ(domainError([] { SafeRational(kMin, -1); }), "bad rational: numerator out of range");
  EXPECT_EQ(domainError([] { SafeRational(kMin, -3); }), "bad rational: numerator out of range");
  EXPECT_EQ(SafeRational(kMin, 2), SafeRational(kMin / 2));

  SafeRational value(5, 7);
  EXPECT_THROW(value.assign(1, kMin), boost::bad_rational);
  EXPECT_EQ(value, SafeRational(5, 7));
}

TEST(SafeRational, GuardedOperatorsKeepExactResults) {
  SafeRational const third(1, 3);
  EXPECT_EQ(third + third, SafeRational(2, 3));
  EXPECT_EQ(third - third, SafeRational(0, 1));
  EXPECT_EQ(SafeRational(2, 3) * SafeRational(3, 4), SafeRational(1, 2));
  EXPECT_EQ(SafeRational(1, 2) / SafeRational(-1, 4), SafeRational(-2));
  EXPECT_EQ(SafeRational(0) / SafeRational(5, 3), SafeRational(0));
  // Doubles cannot tell these apart from their neighbours; the exact result still agrees
  // within 1 % and is kept.
  EXPECT_EQ(SafeRational(kMax - 1) + SafeRational(1), SafeRational(kMax));
  EXPECT_EQ(SafeRational(kMin + 1) - SafeRational(1), SafeRational(kMin));
  EXPECT_EQ(SafeRational(kMax, 3) * SafeRational(3, kMax), SafeRational(1));
}

TEST(SafeRational, GuardedOperatorsMatchExactArithmetic) {
  // Operands below 2^31 never overflow; every result must be the reduced exact fraction.
  std::mt19937_64 random(2024);
  std::uniform_int_distribution<long long> numerators(-(1LL << 31), 1LL << 31);
  std::uniform_int_distribution<long long> denominators(1, 1LL << 31);
  auto reduced = [](__int128 n, __int128 d) {
    if (d < 0) {
      n = -n;
      d = -d;
    }
    __int128 a = n < 0 ? -n : n;
    __int128 b = d;
    while (b != 0) {
      __int128 const t = a % b;
      a = b;
      b = t;
    }
    return SafeRational(static_cast<long long>(n / a), static_cast<long long>(d / a));
  };
  for (int i = 0; i < 2000; ++i) {
    SafeRational const a(numerators(random), denominators(random));
    SafeRational const b(numerators(random), denominators(random));
    __int128 const an = a.numerator(), ad = a.denominator();
    __int128 const bn = b.numerator(), bd = b.denominator();
    ASSERT_EQ(a + b, reduced(an * bd + bn * ad, ad * bd)) << textOf(a) << " + " << textOf(b);
    ASSERT_EQ(a - b, reduced(an * bd - bn * ad, ad * bd)) << textOf(a) << " - " << textOf(b);
    ASSERT_EQ(a * b, reduced(an * bn, ad * bd)) << textOf(a) << " * " << textOf(b);
    if (bn != 0) {
      ASSERT_EQ(a / b, reduced(an * bd, ad * bn)) << textOf(a) << " / " << textOf(b);
    }
  }
}

TEST(SafeRational, OverflowSaturatesAtTheIntegerLimits) {
  EXPECT_EQ(SafeRational(kMax) + SafeRational(1), SafeRational(kMax));
  EXPECT_EQ(SafeRational(kMin) - SafeRational(1), SafeRational(kMin));
  EXPECT_EQ(SafeRational(3) * SafeRational(1LL << 62), SafeRational(kMax));
  EXPECT_EQ(SafeRational(-3) * SafeRational(1LL << 62), SafeRational(kMin));
  EXPECT_EQ(-SafeRational(kMin), SafeRational(kMax));
  EXPECT_EQ(abs(SafeRational(kMin)), SafeRational(kMax));
  EXPECT_EQ(abs(SafeRational(-3, 4)), SafeRational(3, 4));
  EXPECT_EQ(abs(SafeRational(3, 4)), SafeRational(3, 4));
}

TEST(SafeRational, OverflowFallsBackToA2To60Approximation) {
  long long const p = 4294967311;  // primes above 2^32: p * q overflows 64 bits
  long long const q = 4294967357;
  // |x| < 1: x * 2^60 truncated, over 2^60.
  EXPECT_EQ(textOf(SafeRational(1, p) + SafeRational(1, q)), "536870907/1152921504606846976");
  // |x| >= 1: 2^60 over 2^60 / x truncated.
  EXPECT_EQ(textOf(SafeRational(p + 1, p) + SafeRational(q + 1, q)), "8589934592/4294967295");
  // A denominator that wraps to 0: 2^-80 is below 2^-60 and approximates to 0/1.
  SafeRational const tiny(1, 1LL << 40);
  EXPECT_EQ(textOf(tiny * tiny), "0/1");
  // -1/2^63 has no exact form; the guarded division approximates it instead of throwing.
  EXPECT_EQ(textOf(SafeRational(1) / SafeRational(kMin)), "0/1");
}

TEST(SafeRational, GuardTrustsTheDoubleResultWhenItIsZero) {
  // Beyond 2^53 the doubles of neighbouring integers are equal: their double difference is 0,
  // so the guarded difference is 0/1 although the exact one is 1. The compound one is exact.
  EXPECT_EQ(SafeRational(kMax) - SafeRational(kMax - 1), SafeRational(0));
  SafeRational exact(kMax);
  exact -= SafeRational(kMax - 1);
  EXPECT_EQ(exact, SafeRational(1));
}

TEST(SafeRational, CompoundOperatorsAreExactAndUnguarded) {
  SafeRational a(1, 3);
  a += a;
  EXPECT_EQ(a, SafeRational(2, 3));
  a -= SafeRational(1, 6);
  EXPECT_EQ(a, SafeRational(1, 2));
  a *= SafeRational(4, 3);
  EXPECT_EQ(a, SafeRational(2, 3));
  a /= SafeRational(-2, 9);
  EXPECT_EQ(a, SafeRational(-3));

  // No guard: the product wraps instead of saturating.
  SafeRational wrapped(kMax);
  wrapped *= SafeRational(2);
  EXPECT_EQ(wrapped.numerator(), -2);
}

TEST(SafeRational, DivisionByZeroThrowsAndLeavesTheTarget) {
  SafeRational const half(1, 2);
  EXPECT_EQ(domainError([&] { (void)(half / SafeRational(0, 1)); }),
            "bad rational: zero denominator");
  SafeRational target(1, 2);
  EXPECT_EQ(domainError([&] { target /= SafeRational(0); }), "bad rational: zero denominator");
  EXPECT_EQ(target, half);
  // 1/1 divided by -2^63 would need the denominator 2^63.
  SafeRational one(1);
  EXPECT_EQ(domainError([&] { one /= SafeRational(kMin); }),
            "bad rational: non-zero singular denominator");
  EXPECT_EQ(one, SafeRational(1));
}

TEST(SafeRational, ComparisonsAreExact) {
  EXPECT_TRUE(SafeRational(2, 4) == SafeRational(1, 2));
  EXPECT_TRUE(SafeRational(3) == 3);
  EXPECT_TRUE(3 == SafeRational(6, 2));
  EXPECT_TRUE(SafeRational(7, 2) != 3);
  EXPECT_TRUE(3 < SafeRational(7, 2));
  EXPECT_TRUE(4 > SafeRational(7, 2));
  EXPECT_TRUE(3 <= SafeRational(3));
  EXPECT_TRUE(4 >= SafeRational(7, 2));
  EXPECT_FALSE(4 <= SafeRational(7, 2));
  EXPECT_TRUE(SafeRational(7, 2) < 4);

  // Cross-multiplying these would overflow 64 bits.
  SafeRational const big(kMax, 2);
  SafeRational const smaller(kMax - 2, 2);
  EXPECT_TRUE(smaller < big);
  EXPECT_FALSE(big < smaller);
  EXPECT_TRUE(big > smaller);
  EXPECT_TRUE(SafeRational(kMax - 1, kMax) > SafeRational(kMax - 2, kMax - 1));
  EXPECT_TRUE(SafeRational(kMin) < SafeRational(kMin + 1, 1));
  EXPECT_TRUE(SafeRational(-1, kMax) < SafeRational(0));
  EXPECT_FALSE(big < big);
  EXPECT_TRUE(big <= big);
  EXPECT_TRUE(big >= big);
}

TEST(SafeRational, OrderAgreesWithWideCrossMultiplication) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<long long> any(kMin, kMax);
  std::uniform_int_distribution<long long> small(-50, 50);
  for (int i = 0; i < 5000; ++i) {
    // Large values, and small ones sharing long continued-fraction prefixes.
    bool const large = i % 2 == 0;
    long long const ad = large ? (any(random) & kMax) | 1 : small(random) + 51;
    long long const bd = large ? (any(random) & kMax) | 1 : small(random) + 51;
    SafeRational const a(large ? any(random) : small(random), ad);
    SafeRational const b(large ? any(random) : small(random), bd);
    __int128 const left = static_cast<__int128>(a.numerator()) * b.denominator();
    __int128 const right = static_cast<__int128>(b.numerator()) * a.denominator();
    ASSERT_EQ(a < b, left < right) << textOf(a) << " < " << textOf(b);
    ASSERT_EQ(b < a, right < left) << textOf(b) << " < " << textOf(a);
  }
}

TEST(SafeRational, TextFormIgnoresTheStreamLocale) {
  EXPECT_EQ(textOf(SafeRational(10, 4)), "5/2");
  EXPECT_EQ(textOf(SafeRational(-3)), "-3/1");
  EXPECT_EQ(textOf(SafeRational(kMin, 3)), "-9223372036854775808/3");

  struct Grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
  };
  std::ostringstream out;
  out.imbue(std::locale(std::locale::classic(), new Grouping));
  out << SafeRational(1234567, 2);
  EXPECT_EQ(out.str(), "1234567/2");
}

TEST(SafeRational, ReaderFollowsTheTextForm) {
  struct Case {
    std::string input;
    std::string value;
    std::string rest;  // what the reader left in the stream
  };
  for (Case const& c : {Case{"3/4", "3/4", ""}, Case{"6/-8", "-3/4", ""}, Case{"5", "5/1", ""},
                        Case{"5/", "5/1", ""}, Case{"5 6", "5/1", "6"}, Case{"5x/2", "5/1", "/2"},
                        Case{"3/x", "3/1", "x"}, Case{" 3/4 ", "3/4", " "},
                        Case{"-9223372036854775808/1", "-9223372036854775808/1", ""},
                        Case{"7/99999999999999999999", "7/1", ""}}) {
    std::istringstream in(c.input);
    SafeRational value(9, 7);
    in >> value;
    EXPECT_TRUE(in.good()) << c.input;
    EXPECT_EQ(textOf(value), c.value) << c.input;
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, c.rest) << c.input;
  }
}

TEST(SafeRational, ReaderFailureKeepsTheTarget) {
  for (std::string const input : {"x", "", "/4", "99999999999999999999/2"}) {
    std::istringstream in(input);
    SafeRational value(9, 7);
    in >> value;
    EXPECT_TRUE(in.fail()) << input;
    EXPECT_EQ(value, SafeRational(9, 7)) << input;
  }

  std::istringstream noSkip(" 3/4");
  noSkip.unsetf(std::ios_base::skipws);
  SafeRational value(9, 7);
  noSkip >> value;
  EXPECT_TRUE(noSkip.fail());
  EXPECT_EQ(value, SafeRational(9, 7));

  std::istringstream zero("12/0");
  EXPECT_EQ(domainError([&] { zero >> value; }), "bad rational: zero denominator");
}

TEST(SafeRational, AsDouble) {
  EXPECT_DOUBLE_EQ(SafeRational(-3, 4).asDouble(), -0.75);
  EXPECT_DOUBLE_EQ(SafeRational(1, 3).asDouble(), 1.0 / 3.0);
}

}  // namespace
}  // namespace Orvanta
