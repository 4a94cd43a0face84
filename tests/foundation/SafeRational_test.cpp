#include "orvanta/foundation/SafeRational.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <boost/rational.hpp>
#include <cmath>
#include <functional>
#include <ios>
#include <iterator>
#include <limits>
#include <locale>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/text/Limits.h"
#include "support/text/ScopedGroupingLocale.h"
#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::kMax;
using testing::kMin;
using testing::textOf;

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

// The 128-bit reference of the arithmetic: every exact result of two 64-bit rationals fits in
// 128 bits, so the exact value, whether it fits in 64 bits, and the approximation that must
// replace it when it does not are all known independently of the library.
using Int128 = __int128;
using Uint128 = unsigned __int128;

Uint128 magnitude128(Int128 x) {
  return x < 0 ? Uint128{0} - static_cast<Uint128>(x) : static_cast<Uint128>(x);
}

// x * y for 64-bit operands, through unsigned magnitudes.
Int128 product128(long long x, long long y) {
  Uint128 const m = magnitude128(x) * magnitude128(y);
  return (x < 0) != (y < 0) ? -static_cast<Int128>(m) : static_cast<Int128>(m);
}

struct Exact {
  Int128 numerator;
  Int128 denominator;  // > 0, lowest terms

  bool fits() const { return numerator >= kMin && numerator <= kMax && denominator <= kMax; }
};

Exact reducedExact(Int128 n, Int128 d) {
  if (d < 0) {
    n = -n;
    d = -d;
  }
  Uint128 a = magnitude128(n);
  Uint128 b = static_cast<Uint128>(d);
  while (b != 0) {
    Uint128 const t = a % b;
    a = b;
    b = t;
  }
  return {n / static_cast<Int128>(a), d / static_cast<Int128>(a)};
}

// a op b by cross-multiplication; '~' is the negation of a.
Exact exactResult(char op, SafeRational a, SafeRational b) {
  long long const an = a.numerator(), ad = a.denominator();
  long long const bn = b.numerator(), bd = b.denominator();
  switch (op) {
    case '+':
      return reducedExact(product128(an, bd) + product128(bn, ad), product128(ad, bd));
    case '-':
      return reducedExact(product128(an, bd) - product128(bn, ad), product128(ad, bd));
    case '*':
      return reducedExact(product128(an, bn), product128(ad, bd));
    case '/':
      return reducedExact(product128(an, bd), product128(ad, bn));
    default:
      return reducedExact(-Int128{an}, ad);
  }
}

// What a guarded operator must return: the exact result when it fits, otherwise the binary
// approximation of x, the exact result in doubles (numerator and denominator each rounded).
SafeRational guardedReference(Exact const& e) {
  if (e.fits()) {
    return SafeRational(static_cast<long long>(e.numerator), static_cast<long long>(e.denominator));
  }
  constexpr long long kTwoTo60 = 1LL << 60;
  double const x = static_cast<double>(e.numerator) / static_cast<double>(e.denominator);
  if (std::fabs(x) < 1) {
    return SafeRational(static_cast<long long>(std::trunc(x * kTwoTo60)), kTwoTo60);
  }
  double const d = std::trunc(static_cast<double>(kTwoTo60) / x);
  if (d == 0) {
    return SafeRational(x > 0 ? kMax : kMin);
  }
  return SafeRational(kTwoTo60, static_cast<long long>(d));
}

// An approximation is close to the exact value: within one step of 2^-60 (and the rounding of
// x) below 1; within the step of the 2^60/d form, relatively about |x| / 2^60, up to 2^59.
template <typename What>
void expectClose(SafeRational r, Exact const& e, What const& what) {
  long double const exact = static_cast<long double>(e.numerator) / e.denominator;
  long double const got = static_cast<long double>(r.numerator()) / r.denominator();
  long double const error = std::fabs(got - exact);
  if (std::fabs(exact) < 1) {
    EXPECT_LE(error, std::ldexp(1.0L, -60) + std::ldexp(std::fabs(exact), -50)) << what();
  } else if (std::fabs(exact) <= std::ldexp(1.0L, 59)) {
    EXPECT_LE(error / std::fabs(exact), std::ldexp(std::fabs(exact), -59) + std::ldexp(1.0L, -50))
        << what();
  }
}

// Checks the guarded and the compound operators, and the negation, on a and b against the
// reference; counts the results that fit and those that do not.
void checkAgainstReference(SafeRational a, SafeRational b, int& fitting, int& approximated) {
  for (char const op : {'+', '-', '*', '/', '~'}) {
    if (op == '/' && b.numerator() == 0) {
      continue;
    }
    auto what = [&] { return textOf(a) + " " + op + " " + textOf(b); };
    Exact const e = exactResult(op, a, b);
    (e.fits() ? fitting : approximated) += 1;
    SafeRational const guarded = op == '+'   ? a + b
                                 : op == '-' ? a - b
                                 : op == '*' ? a * b
                                 : op == '/' ? a / b
                                             : -a;
    EXPECT_EQ(guarded, guardedReference(e)) << what();
    EXPECT_EQ(guarded, SafeRational(guarded.numerator(), guarded.denominator())) << what();
    if (!e.fits()) {
      expectClose(guarded, e, what);
    }
    if (op == '~') {
      continue;
    }
    // The compound operators: exact; a numerator beyond 64 bits wraps; a denominator beyond
    // 64 bits throws and keeps the value.
    SafeRational compound = a;
    auto apply = [&] {
      switch (op) {
        case '+':
          compound += b;
          break;
        case '-':
          compound -= b;
          break;
        case '*':
          compound *= b;
          break;
        default:
          compound /= b;
      }
    };
    if (e.denominator > kMax) {
      EXPECT_EQ(domainError(apply), "bad rational: non-zero singular denominator") << what();
      EXPECT_EQ(compound, a) << what();
    } else {
      apply();
      EXPECT_EQ(compound.numerator(),
                static_cast<long long>(static_cast<unsigned long long>(e.numerator)))
          << what();
      EXPECT_EQ(compound.denominator(), static_cast<long long>(e.denominator)) << what();
    }
  }
}

TEST(SafeRational, ArithmeticAgreesWithThe128BitReferenceOnEdgeOperands) {
  std::vector<SafeRational> values;
  for (long long const n :
       {kMin, kMin + 1, -(1LL << 62), -9007199254740993LL, -3LL, -1LL, 0LL, 1LL, 2LL, 4294967311LL,
        6004799503160661LL, (1LL << 62) + 1, kMax - 1, kMax}) {
    for (long long const d :
         {1LL, 2LL, 3LL, 4294967293LL, 18014398509481984LL, 9007199254740991LL, kMax}) {
      values.emplace_back(n, d);
    }
  }
  int fitting = 0;
  int approximated = 0;
  for (SafeRational a : values) {
    for (SafeRational b : values) {
      checkAgainstReference(a, b, fitting, approximated);
      ASSERT_FALSE(HasFailure());
    }
  }
  EXPECT_GT(fitting, 10000);
  EXPECT_GT(approximated, 10000);
}

TEST(SafeRational, ArithmeticAgreesWithThe128BitReferenceOnARandomSweep) {
  // Numerators and denominators of every length from 1 to 63 bits, denominators often sharing
  // powers of two and small factors so that the common-divisor steps matter.
  std::mt19937_64 random(20240611);
  auto bits = [&](int count) {
    return count == 0 ? 0LL : static_cast<long long>(random() >> (64 - count));
  };
  auto numerator = [&] {
    long long const n = bits(static_cast<int>(random() % 64));
    return random() % 2 == 0 ? n : -n;
  };
  auto denominator = [&] {
    int const length = 1 + static_cast<int>(random() % 63);
    if (random() % 2 == 0) {
      return bits(length) | 1;
    }
    // At most 52 bits times a factor below 2^11.
    long long const factor = std::array{1LL, 3LL, 6LL, 60LL, 1LL << 10}[random() % 5];
    return (bits(std::min(length, 52)) | 1) * factor;
  };
  int fitting = 0;
  int approximated = 0;
  for (int i = 0; i < 4000; ++i) {
    SafeRational const a(numerator(), denominator());
    SafeRational const b(numerator(), denominator());
    checkAgainstReference(a, b, fitting, approximated);
    ASSERT_FALSE(HasFailure());
  }
  EXPECT_GT(fitting, 3000);
  EXPECT_GT(approximated, 3000);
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

TEST(SafeRational, GuardedOperatorsReturnTheExactResultWheneverItFits) {
  // Doubles cannot tell these operands apart, or they lose the result's low bits, or an
  // intermediate product overflows 64 bits although the reduced result fits: every result
  // is still exact and in lowest terms.
  struct Case {
    SafeRational result;
    std::string expected;
  };
  for (Case const& c :
       {Case{SafeRational(1, 3) - SafeRational(6004799503160661, 18014398509481984),
             "1/54043195528445952"},
        Case{SafeRational(kMax) - SafeRational(kMax - 1), "1/1"},
        Case{SafeRational(kMax - 1) - SafeRational(kMax), "-1/1"},
        Case{SafeRational(9007199254740992, 9007199254740991) - SafeRational(1),
             "1/9007199254740991"},
        Case{SafeRational(8823764837, 126689178220) + SafeRational(5626799133, 20),
             "1782136395863134450/6334458911"},
        Case{SafeRational(kMax, 2) + SafeRational(kMax, 2), "9223372036854775807/1"},
        Case{SafeRational(kMin) / SafeRational(2), "-4611686018427387904/1"},
        Case{SafeRational(kMin, 3) * SafeRational(3, 2), "-4611686018427387904/1"},
        Case{SafeRational(kMin) / SafeRational(kMin), "1/1"}}) {
    EXPECT_EQ(textOf(c.result), c.expected);
  }
}

TEST(SafeRational, GuardedResultsAreInLowestTerms) {
  // This quotient has no 64-bit form; its approximation is normalised like every result, so
  // it equals the same pair normalised by the constructor.
  SafeRational const q =
      SafeRational(508690130, 1614486689779) / SafeRational(404340641, 1099919756067);
  EXPECT_EQ(textOf(q), "7720087449521123/9007199254740992");
  EXPECT_EQ(q, SafeRational(q.numerator(), q.denominator()));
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

TEST(SafeRational, CompoundOperatorsNeverStoreAnInvalidDenominator) {
  // Each exact denominator lies beyond 64 bits (2^64, 2^80, p * q): the operator throws and
  // keeps the value, which stays comparable.
  long long const p = 4294967311;
  long long const q = 4294967357;
  SafeRational const twoTo32(1LL << 32);
  SafeRational const tiny(1, 1LL << 40);
  struct Case {
    SafeRational target;
    std::function<void(SafeRational&)> apply;
  };
  for (Case const& c :
       {Case{SafeRational(1, 1LL << 32), [&](SafeRational& x) { x /= twoTo32; }},
        Case{tiny, [&](SafeRational& x) { x *= tiny; }},
        Case{SafeRational(1, p), [&](SafeRational& x) { x += SafeRational(1, q); }},
        Case{SafeRational(1, p), [&](SafeRational& x) { x -= SafeRational(1, q); }}}) {
    SafeRational target = c.target;
    EXPECT_EQ(domainError([&] { c.apply(target); }), "bad rational: non-zero singular denominator")
        << textOf(c.target);
    EXPECT_EQ(target, c.target);
    EXPECT_TRUE(target < SafeRational(1)) << textOf(c.target);
  }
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

TEST(SafeRational, TextFormHonoursTheStreamIntegerFlags) {
  // Base, showbase, uppercase and showpos apply to numerator and denominator alike (a negative
  // numerator in hex or octal shows its two's complement, as the stream writes any negative
  // integer there); the width pads the whole text; the digits are never grouped.
  struct Case {
    std::ios_base::fmtflags flags;
    std::streamsize width;
    SafeRational value;
    std::string expected;
  };
  testing::ScopedGroupingLocale const grouping;
  auto const hex = std::ios_base::hex;
  auto const oct = std::ios_base::oct;
  for (Case const& c :
       {Case{hex, 0, SafeRational(255, 16), "ff/10"},
        Case{hex | std::ios_base::showbase, 0, SafeRational(255, 16), "0xff/0x10"},
        Case{hex | std::ios_base::showbase | std::ios_base::uppercase, 0, SafeRational(255, 16),
             "0XFF/0X10"},
        Case{hex, 0, SafeRational(-3, 4), "fffffffffffffffd/4"},
        Case{oct | std::ios_base::showbase, 0, SafeRational(8, 9), "010/011"},
        Case{oct, 0, SafeRational(0), "0/1"},
        Case{std::ios_base::showpos, 0, SafeRational(3, 4), "+3/+4"},
        Case{std::ios_base::showpos, 0, SafeRational(-3, 4), "-3/+4"},
        Case{std::ios_base::showpos, 0, SafeRational(1234567, 2), "+1234567/+2"},
        Case{std::ios_base::showpos, 9, SafeRational(3, 4), "    +3/+4"},
        Case{hex | std::ios_base::left, 6, SafeRational(255, 16), "ff/10 "},
        Case{std::ios_base::dec, 6, SafeRational(3, 4), "   3/4"},
        Case{std::ios_base::dec | std::ios_base::showbase | std::ios_base::uppercase, 0,
             SafeRational(-10, 3), "-10/3"}}) {
    std::ostringstream out;  // in the grouping locale
    out.flags(c.flags);
    out.width(c.width);
    out << c.value << '|';
    EXPECT_EQ(out.str(), c.expected + "|");
  }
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
