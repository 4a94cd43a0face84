#pragma once

#include <iosfwd>
#include <limits>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/detail/Fraction64.h"

namespace boost {
template <typename IntType>
class rational;
}  // namespace boost

namespace Orvanta {

// An exact rational number: a signed 64-bit numerator over a signed 64-bit denominator.
//
// Invariant after every normalising operation (the two-argument constructor, `assign`, the
// stream reader, the free operators): the denominator is positive, numerator and denominator
// have no common divisor above 1, and zero is 0/1. Equal values therefore have equal fields.
//
// Two kinds of arithmetic:
// - The free operators (+, -, *, / and unary minus) are guarded: they return the exact result
//   whenever it fits in 64 bits. When it does not, they return a close binary approximation
//   of it: with x the exact result in doubles, x * 2^60 truncated over 2^60 when |x| < 1,
//   2^60 over 2^60 / x truncated when 1 <= |x| <= 2^60, and the largest or smallest 64-bit
//   integer beyond. Values that may grow (accumulated times) go through these.
// - The compound operators (+=, -=, *=, /=) are plain exact arithmetic without that fallback.
//   They require results that fit in 64 bits: a numerator beyond 64 bits wraps modulo 2^64
//   (a meaningless value, not necessarily in lowest terms), and a denominator beyond 64 bits
//   throws `boost::bad_rational` ("bad rational: non-zero singular denominator") and leaves
//   the value unchanged, so the denominator stays positive.
//
// Comparisons are exact and never overflow. A zero denominator, and division by zero, throw
// `boost::bad_rational` ("bad rational: zero denominator"), a `std::domain_error`.
class ORVANTA_EXPORT SafeRational {
 public:
  // 0/1.
  SafeRational() = default;
  // Copies the pair of a boost rational (always normalised) unchanged.
  explicit SafeRational(boost::rational<long long> const& value);
  // numerator/denominator, normalised; throws for a zero denominator, and for a
  // denominator that reduces to -2^63 (no positive 64-bit counterpart).
  SafeRational(long long numerator, long long denominator);
  // value/1; implicit, so that integers take part in comparisons and arithmetic.
  constexpr SafeRational(long long value) noexcept : numerator_(value) {}

  // Replaces the value, normalised as by the two-argument constructor. When it throws, the
  // value is unchanged.
  SafeRational& assign(long long const& numerator, long long const& denominator);

  constexpr long long numerator() const noexcept { return numerator_; }
  constexpr long long denominator() const noexcept { return denominator_; }

  // numerator / denominator in double precision. A whole number skips the division (dividing by
  // 1 is exact, so the double is the same): blends between keyframes wait on it.
  constexpr double asDouble() const noexcept {
    return denominator_ == 1 ? static_cast<double>(numerator_)
                             : static_cast<double>(numerator_) / static_cast<double>(denominator_);
  }

  // Exact order by continued-fraction expansion.
  bool operator<(SafeRational other) const;
  bool operator<=(SafeRational other) const { return !(other < *this); }
  bool operator>(SafeRational other) const { return other < *this; }
  bool operator>=(SafeRational other) const { return !(*this < other); }

  // Field-by-field equality (exact for normalised values).
  constexpr bool operator==(SafeRational const& other) const noexcept = default;

  // Exact arithmetic in place without the fallback (see the class comment). `/=` by zero
  // throws and leaves the value unchanged.
  SafeRational& operator+=(SafeRational other);
  SafeRational& operator-=(SafeRational other);
  SafeRational& operator*=(SafeRational other);
  SafeRational& operator/=(SafeRational other);

  // Guarded negation: -(-2^63/1) is 9223372036854775807/1.
  SafeRational operator-() const;

 private:
  using Operation = detail::RationalOperation;

  struct Unnormalised {};
  constexpr SafeRational(Unnormalised, long long numerator, long long denominator) noexcept
      : numerator_(numerator), denominator_(denominator) {}

  // The operations whose 64-bit computation overflowed, redone in 128 bits: the guarded
  // result, and the compound one stored in this value (a divisor is never zero here).
  static SafeRational guardedBeyond64Bits(Operation operation, SafeRational a, SafeRational b);
  // Throws `boost::bad_rational` ("bad rational: zero denominator").
  [[noreturn]] static void throwZeroDenominator();
  void assignBeyond64Bits(Operation operation, SafeRational other);

  friend SafeRational operator+(SafeRational a, SafeRational b);
  friend SafeRational operator-(SafeRational a, SafeRational b);
  friend SafeRational operator*(SafeRational a, SafeRational b);
  friend SafeRational operator/(SafeRational a, SafeRational b);

  long long numerator_ = 0;
  long long denominator_ = 1;
};

// Guarded arithmetic (see the class comment). Division by zero throws.
ORVANTA_EXPORT SafeRational operator+(SafeRational a, SafeRational b);
ORVANTA_EXPORT SafeRational operator-(SafeRational a, SafeRational b);
ORVANTA_EXPORT SafeRational operator*(SafeRational a, SafeRational b);
ORVANTA_EXPORT SafeRational operator/(SafeRational a, SafeRational b);

// Comparisons with a 64-bit integer, taken as n/1. An integer on the right converts
// implicitly and uses the member operators.
ORVANTA_EXPORT bool operator==(SafeRational a, long long b);
ORVANTA_EXPORT bool operator==(long long a, SafeRational b);
ORVANTA_EXPORT bool operator<(long long a, SafeRational b);
ORVANTA_EXPORT bool operator<=(long long a, SafeRational b);
ORVANTA_EXPORT bool operator>(long long a, SafeRational b);
ORVANTA_EXPORT bool operator>=(long long a, SafeRational b);

// The guarded negation of a negative value, otherwise the value itself.
ORVANTA_EXPORT SafeRational abs(SafeRational value);

// Writes "n/d" (e.g. "-3/4", "5/1"): numerator and denominator each with the stream's integer
// flags (base, showbase, showpos, uppercase) but always the classic locale's digits, never
// grouped; the stream's width and fill pad the text as a whole.
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, SafeRational value);

// Reads an integer numerator with the stream's integer extraction; if that fails, the value
// is unchanged and the stream keeps its failure. Otherwise the next character is consumed
// whatever it is; when it is "/", an integer denominator is read (1 when that read fails).
// The pair is normalised (a zero denominator throws) and the stream's state is cleared.
// So "3/4" reads 3/4, "6/-8" reads -3/4, "5" and "5/" read 5/1, and in "5 6" the blank is
// consumed and the value is 5/1.
ORVANTA_EXPORT std::istream& operator>>(std::istream& in, SafeRational& value);

// Inline definitions: the exact 64-bit computation, with an out-of-line fallback when it
// overflows.

inline SafeRational& SafeRational::operator+=(SafeRational other) {
  detail::Fraction f{};
  if (detail::sumIn64Bits(numerator_, denominator_, other.numerator_, other.denominator_, false, f))
      [[likely]] {
    numerator_ = f.numerator;
    denominator_ = f.denominator;
  } else {
    assignBeyond64Bits(Operation::add, other);
  }
  return *this;
}

inline SafeRational& SafeRational::operator-=(SafeRational other) {
  detail::Fraction f{};
  if (detail::sumIn64Bits(numerator_, denominator_, other.numerator_, other.denominator_, true, f))
      [[likely]] {
    numerator_ = f.numerator;
    denominator_ = f.denominator;
  } else {
    assignBeyond64Bits(Operation::subtract, other);
  }
  return *this;
}

inline SafeRational& SafeRational::operator*=(SafeRational other) {
  detail::Fraction f{};
  if (detail::productIn64Bits(numerator_, denominator_, other.numerator_, other.denominator_, f))
      [[likely]] {
    numerator_ = f.numerator;
    denominator_ = f.denominator;
  } else {
    assignBeyond64Bits(Operation::multiply, other);
  }
  return *this;
}

inline SafeRational& SafeRational::operator/=(SafeRational other) {
  if (other.numerator_ == 0) {
    throwZeroDenominator();
  }
  detail::Fraction f{};
  if (detail::quotientIn64Bits(numerator_, denominator_, other.numerator_, other.denominator_, f))
      [[likely]] {
    numerator_ = f.numerator;
    denominator_ = f.denominator;
  } else {
    assignBeyond64Bits(Operation::divide, other);
  }
  return *this;
}

inline SafeRational SafeRational::operator-() const {
  if (numerator_ == std::numeric_limits<long long>::min()) [[unlikely]] {
    return guardedBeyond64Bits(Operation::subtract, SafeRational(), *this);
  }
  return SafeRational(Unnormalised{}, -numerator_, denominator_);
}

inline SafeRational operator+(SafeRational a, SafeRational b) {
  detail::Fraction f{};
  if (detail::sumIn64Bits(a.numerator_, a.denominator_, b.numerator_, b.denominator_, false, f))
      [[likely]] {
    return SafeRational(SafeRational::Unnormalised{}, f.numerator, f.denominator);
  }
  return SafeRational::guardedBeyond64Bits(SafeRational::Operation::add, a, b);
}

inline SafeRational operator-(SafeRational a, SafeRational b) {
  detail::Fraction f{};
  if (detail::sumIn64Bits(a.numerator_, a.denominator_, b.numerator_, b.denominator_, true, f))
      [[likely]] {
    return SafeRational(SafeRational::Unnormalised{}, f.numerator, f.denominator);
  }
  return SafeRational::guardedBeyond64Bits(SafeRational::Operation::subtract, a, b);
}

inline SafeRational operator*(SafeRational a, SafeRational b) {
  detail::Fraction f{};
  if (detail::productIn64Bits(a.numerator_, a.denominator_, b.numerator_, b.denominator_, f))
      [[likely]] {
    return SafeRational(SafeRational::Unnormalised{}, f.numerator, f.denominator);
  }
  return SafeRational::guardedBeyond64Bits(SafeRational::Operation::multiply, a, b);
}

inline SafeRational operator/(SafeRational a, SafeRational b) {
  if (b.numerator_ == 0) {
    SafeRational::throwZeroDenominator();
  }
  detail::Fraction f{};
  if (detail::quotientIn64Bits(a.numerator_, a.denominator_, b.numerator_, b.denominator_, f))
      [[likely]] {
    return SafeRational(SafeRational::Unnormalised{}, f.numerator, f.denominator);
  }
  return SafeRational::guardedBeyond64Bits(SafeRational::Operation::divide, a, b);
}

}  // namespace Orvanta
