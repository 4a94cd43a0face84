#pragma once

#include <limits>

#include "orvanta/foundation/detail/WrappingInt64.h"

namespace Orvanta::detail {

// Exact rational arithmetic on normalised operands (denominator > 0, lowest terms) by the
// rational template's rules, in 64 bits with every product and sum checked for overflow.
// Each function stores a result in lowest terms with a positive denominator and answers true
// when every step fitted in 64 bits; it answers false, leaving `result` alone, when a step
// overflowed, and the caller then redoes the operation in 128 bits. These are the inline fast
// paths of `SafeRational`'s operators.

struct Fraction {
  long long numerator;
  long long denominator;
};

enum class RationalOperation { add, subtract, multiply, divide };

// a/b + c/d, or a/b - c/d when `subtract`.
inline bool sumIn64Bits(long long a, long long b, long long c, long long d, bool subtract,
                        Fraction& result) {
  auto const g =
      static_cast<long long>(gcd(static_cast<Unsigned64>(b), static_cast<Unsigned64>(d)));
  long long const bOverG = b / g;
  long long left = 0;
  long long right = 0;
  long long n = 0;
  if (__builtin_mul_overflow(a, d / g, &left) || __builtin_mul_overflow(c, bOverG, &right) ||
      (subtract ? __builtin_sub_overflow(left, right, &n)
                : __builtin_add_overflow(left, right, &n))) {
    return false;
  }
  auto const h = g == 1 ? 1 : static_cast<long long>(gcd(magnitude(n), static_cast<Unsigned64>(g)));
  long long denominator = 0;
  if (__builtin_mul_overflow(bOverG, d / h, &denominator)) {
    return false;
  }
  result = {n / h, denominator};
  return true;
}

// a/b * c/d.
inline bool productIn64Bits(long long a, long long b, long long c, long long d, Fraction& result) {
  // Each divisor divides a positive denominator, so it fits in a signed 64-bit integer.
  auto const g = static_cast<long long>(gcd(magnitude(a), static_cast<Unsigned64>(d)));
  auto const h = static_cast<long long>(gcd(magnitude(c), static_cast<Unsigned64>(b)));
  long long numerator = 0;
  long long denominator = 0;
  if (__builtin_mul_overflow(a / g, c / h, &numerator) ||
      __builtin_mul_overflow(b / h, d / g, &denominator)) {
    return false;
  }
  result = {numerator, denominator};
  return true;
}

// a/b / c/d for c != 0.
inline bool quotientIn64Bits(long long a, long long b, long long c, long long d, Fraction& result) {
  if (a == 0) {
    result = {0, 1};
    return true;
  }
  // g may be 2^63 (a = c = -2^63); h divides a positive denominator.
  Unsigned64 const g = gcd(magnitude(a), magnitude(c));
  auto const h =
      static_cast<long long>(gcd(static_cast<Unsigned64>(d), static_cast<Unsigned64>(b)));
  long long numerator = 0;
  long long denominator = 0;
  if (__builtin_mul_overflow(divideByMagnitude(a, g), d / h, &numerator) ||
      __builtin_mul_overflow(b / h, divideByMagnitude(c, g), &denominator)) {
    return false;
  }
  if (denominator < 0) {
    constexpr long long kMin = std::numeric_limits<long long>::min();
    if (numerator == kMin || denominator == kMin) {
      return false;
    }
    numerator = -numerator;
    denominator = -denominator;
  }
  result = {numerator, denominator};
  return true;
}

}  // namespace Orvanta::detail
