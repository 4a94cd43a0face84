#pragma once

#include <bit>

namespace Orvanta::detail {

// Signed 64-bit arithmetic that wraps modulo 2^64 (two's complement) instead of overflowing,
// for the integer times whose sums are defined to wrap, and the magnitudes and greatest common
// divisors that the exact rational arithmetic works with.

using Unsigned64 = unsigned long long;

constexpr long long wrappingAdd(long long a, long long b) {
  return static_cast<long long>(static_cast<Unsigned64>(a) + static_cast<Unsigned64>(b));
}

constexpr long long wrappingSubtract(long long a, long long b) {
  return static_cast<long long>(static_cast<Unsigned64>(a) - static_cast<Unsigned64>(b));
}

constexpr long long wrappingMultiply(long long a, long long b) {
  return static_cast<long long>(static_cast<Unsigned64>(a) * static_cast<Unsigned64>(b));
}

// The negation of the smallest 64-bit integer is itself.
constexpr long long wrappingNegate(long long a) {
  return static_cast<long long>(Unsigned64{0} - static_cast<Unsigned64>(a));
}

// |a| as an unsigned value, so that |INT64_MIN| = 2^63 is representable.
constexpr Unsigned64 magnitude(long long a) {
  return a < 0 ? Unsigned64{0} - static_cast<Unsigned64>(a) : static_cast<Unsigned64>(a);
}

// Greatest common divisor of two magnitudes, with gcd(0, x) = x (binary algorithm).
constexpr Unsigned64 gcd(Unsigned64 a, Unsigned64 b) {
  if (a == 0) {
    return b;
  }
  if (b == 0) {
    return a;
  }
  int const shift = std::countr_zero(a | b);
  a >>= std::countr_zero(a);
  do {
    b >>= std::countr_zero(b);
    if (a > b) {
      Unsigned64 const t = a;
      a = b;
      b = t;
    }
    b -= a;
  } while (b != 0);
  return a << shift;
}

// a / divisor for a divisor (> 0) given as a magnitude, which may be 2^63; truncates toward
// zero and keeps the sign of a.
constexpr long long divideByMagnitude(long long a, Unsigned64 divisor) {
  Unsigned64 const quotient = magnitude(a) / divisor;
  return a < 0 ? static_cast<long long>(Unsigned64{0} - quotient)
               : static_cast<long long>(quotient);
}

}  // namespace Orvanta::detail
