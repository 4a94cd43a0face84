#pragma once

#include <boost/rational.hpp>
#include <iosfwd>

namespace Orvanta {

// An exact rational number: a signed 64-bit numerator over a signed 64-bit denominator.
//
// Invariant after every normalising operation (the two-argument constructor, `assign`, the
// stream reader, negation): the denominator is positive, numerator and denominator have no
// common divisor above 1, and zero is 0/1. Equal values therefore have equal fields.
//
// Two kinds of arithmetic:
// - The compound operators (+=, -=, *=, /=) are plain exact arithmetic. They detect no
//   overflow: they require results that fit in 64 bits (an overflowed intermediate wraps).
// - The free operators (+, -, *, / and unary minus) are guarded: they also compute the result
//   in doubles and keep the exact result only while the two agree within 1 %. Otherwise they
//   return the double result approximated over 2^60, saturating at the 64-bit integer limits.
//   Values that may grow (accumulated times) go through these.
//
// Comparisons are exact and never overflow. A zero denominator, and division by zero, throw
// `boost::bad_rational` ("bad rational: zero denominator"), a `std::domain_error`.
class SafeRational {
 public:
  // 0/1.
  SafeRational() = default;
  // Copies the pair of a boost rational (always normalised) unchanged.
  explicit SafeRational(boost::rational<long long> const& value);
  // numerator/denominator, normalised; throws for a zero denominator, and for a
  // denominator that reduces to -2^63 (no positive 64-bit counterpart).
  SafeRational(long long numerator, long long denominator);
  // value/1; implicit, so that integers take part in comparisons and arithmetic.
  SafeRational(long long value) : numerator_(value) {}

  // Replaces the value, normalised as by the two-argument constructor. When it throws, the
  // value is unchanged.
  SafeRational& assign(long long const& numerator, long long const& denominator);

  long long numerator() const { return numerator_; }
  long long denominator() const { return denominator_; }

  // numerator / denominator in double precision.
  double asDouble() const;

  // Exact order by continued-fraction expansion.
  bool operator<(SafeRational const& other) const;
  bool operator<=(SafeRational const& other) const { return !(other < *this); }
  bool operator>(SafeRational const& other) const { return other < *this; }
  bool operator>=(SafeRational const& other) const { return !(*this < other); }

  // Field-by-field equality (exact for normalised values).
  bool operator==(SafeRational const& other) const {
    return numerator_ == other.numerator_ && denominator_ == other.denominator_;
  }
  bool operator!=(SafeRational const& other) const { return !(*this == other); }

  // Exact, unguarded arithmetic in place (see the class comment). `/=` by zero throws and
  // leaves the value unchanged.
  SafeRational& operator+=(SafeRational const& other);
  SafeRational& operator-=(SafeRational const& other);
  SafeRational& operator*=(SafeRational const& other);
  SafeRational& operator/=(SafeRational const& other);

  // Guarded negation: -(-2^63/1) is 9223372036854775807/1.
  SafeRational operator-() const;

 private:
  struct Unnormalised {};
  SafeRational(Unnormalised, long long numerator, long long denominator)
      : numerator_(numerator), denominator_(denominator) {}

  friend SafeRational operator+(SafeRational const& a, SafeRational const& b);
  friend SafeRational operator-(SafeRational const& a, SafeRational const& b);
  friend SafeRational operator*(SafeRational const& a, SafeRational const& b);
  friend SafeRational operator/(SafeRational const& a, SafeRational const& b);

  long long numerator_ = 0;
  long long denominator_ = 1;
};

// Guarded arithmetic (see the class comment). Division by zero throws.
SafeRational operator+(SafeRational const& a, SafeRational const& b);
SafeRational operator-(SafeRational const& a, SafeRational const& b);
SafeRational operator*(SafeRational const& a, SafeRational const& b);
SafeRational operator/(SafeRational const& a, SafeRational const& b);

// Comparisons with a 64-bit integer, taken as n/1. An integer on the right converts
// implicitly and uses the member operators.
bool operator==(SafeRational const& a, long long b);
bool operator==(long long a, SafeRational const& b);
bool operator<(long long a, SafeRational const& b);
bool operator<=(long long a, SafeRational const& b);
bool operator>(long long a, SafeRational const& b);
bool operator>=(long long a, SafeRational const& b);

// The guarded negation of a negative value, otherwise the value itself.
SafeRational abs(SafeRational const& value);

// Writes "n/d" (e.g. "-3/4", "5/1") in decimal digits, whatever the stream's locale.
std::ostream& operator<<(std::ostream& out, SafeRational const& value);

// Reads an integer numerator with the stream's integer extraction; if that fails, the value
// is unchanged and the stream keeps its failure. Otherwise the next character is consumed
// whatever it is; when it is "/", an integer denominator is read (1 when that read fails).
// The pair is normalised (a zero denominator throws) and the stream's state is cleared.
// So "3/4" reads 3/4, "6/-8" reads -3/4, "5" and "5/" read 5/1, and in "5 6" the blank is
// consumed and the value is 5/1.
std::istream& operator>>(std::istream& in, SafeRational& value);

}  // namespace Orvanta
