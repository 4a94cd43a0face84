#pragma once

#include <iosfwd>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

// A time position or length on a parameter's own clock (keyframe times, lead-in lengths,
// effect parameter ranges) as an exact rational. It has the layout, the invariant and the
// arithmetic of `SafeRational` and forwards every operation to it, but is a distinct type:
// there are no mixed operators with `SafeRational`, so values cross between the two clocks
// only through `RationalTime(SafeRational)` and `asRational()`.
class ORVANTA_EXPORT RationalTime {
 public:
  // 0/1.
  RationalTime() = default;
  // numerator/denominator, normalised; throws as the `SafeRational` constructor.
  RationalTime(long long numerator, long long denominator) : value_(numerator, denominator) {}
  // value/1.
  constexpr RationalTime(long long value) noexcept : value_(value) {}
  // The same numerator and denominator.
  constexpr explicit RationalTime(SafeRational value) noexcept : value_(value) {}

  constexpr SafeRational const& asRational() const noexcept { return value_; }
  constexpr long long numerator() const noexcept { return value_.numerator(); }
  constexpr long long denominator() const noexcept { return value_.denominator(); }
  constexpr double asDouble() const noexcept { return value_.asDouble(); }

  bool operator<(RationalTime other) const { return value_ < other.value_; }
  bool operator<=(RationalTime other) const { return value_ <= other.value_; }
  bool operator>(RationalTime other) const { return value_ > other.value_; }
  bool operator>=(RationalTime other) const { return value_ >= other.value_; }
  constexpr bool operator==(RationalTime const& other) const noexcept = default;

  // Exact arithmetic in place without the fallback, as `SafeRational`'s.
  RationalTime& operator+=(RationalTime other) {
    value_ += other.value_;
    return *this;
  }
  RationalTime& operator-=(RationalTime other) {
    value_ -= other.value_;
    return *this;
  }
  RationalTime& operator*=(RationalTime other) {
    value_ *= other.value_;
    return *this;
  }
  RationalTime& operator/=(RationalTime other) {
    value_ /= other.value_;
    return *this;
  }

  // Guarded negation.
  RationalTime operator-() const { return RationalTime(-value_); }

 private:
  SafeRational value_;
};

// The guarded `SafeRational` operations on the two values.
inline RationalTime operator+(RationalTime a, RationalTime b) {
  return RationalTime(a.asRational() + b.asRational());
}
inline RationalTime operator-(RationalTime a, RationalTime b) {
  return RationalTime(a.asRational() - b.asRational());
}
inline RationalTime operator*(RationalTime a, RationalTime b) {
  return RationalTime(a.asRational() * b.asRational());
}
inline RationalTime operator/(RationalTime a, RationalTime b) {
  return RationalTime(a.asRational() / b.asRational());
}

// The text form "n/d" and the reader of `SafeRational`.
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, RationalTime time);
ORVANTA_EXPORT std::istream& operator>>(std::istream& in, RationalTime& time);

}  // namespace Orvanta
