#include "orvanta/foundation/SafeRational.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <istream>
#include <limits>
#include <ostream>
#include <string_view>

#include "orvanta/foundation/detail/WrappingInt64.h"

namespace Orvanta {

namespace {

using detail::divideByMagnitude;
using detail::gcd;
using detail::magnitude;
using detail::Unsigned64;
using detail::wrappingMultiply;
using detail::wrappingNegate;

struct Fraction {
  long long numerator;
  long long denominator;
};

// Lowest terms with a positive denominator.
Fraction normalised(long long numerator, long long denominator) {
  if (denominator == 0) {
    throw boost::bad_rational();
  }
  if (numerator == 0) {
    return {0, 1};
  }
  Unsigned64 const g = gcd(magnitude(numerator), magnitude(denominator));
  numerator = divideByMagnitude(numerator, g);
  denominator = divideByMagnitude(denominator, g);
  if (denominator < 0) {
    // -2^63 cannot be negated: the value has no representation with a positive denominator.
    if (denominator == std::numeric_limits<long long>::min()) {
      throw boost::bad_rational("bad rational: non-zero singular denominator");
    }
    // Nor can a numerator of -2^63: -2^63 / -1 would silently keep the wrong sign.
    if (numerator == std::numeric_limits<long long>::min()) {
      throw boost::bad_rational("bad rational: numerator out of range");
    }
    numerator = wrappingNegate(numerator);
    denominator = -denominator;
  }
  return {numerator, denominator};
}

// The rational template's rules for A/B + C/D (or A/B - C/D), wrapping on overflow.
Fraction exactSum(long long a, long long b, long long c, long long d, bool subtract) {
  Unsigned64 const g = gcd(magnitude(b), magnitude(d));
  long long const bOverG = divideByMagnitude(b, g);
  long long const left = wrappingMultiply(a, divideByMagnitude(d, g));
  long long const right = wrappingMultiply(c, bOverG);
  long long const n =
      subtract ? detail::wrappingSubtract(left, right) : detail::wrappingAdd(left, right);
  Unsigned64 const h = gcd(magnitude(n), g);
  return {divideByMagnitude(n, h), wrappingMultiply(bOverG, divideByMagnitude(d, h))};
}

// A/B * C/D, wrapping on overflow.
Fraction exactProduct(long long a, long long b, long long c, long long d) {
  Unsigned64 const g = gcd(magnitude(a), magnitude(d));
  Unsigned64 const h = gcd(magnitude(c), magnitude(b));
  return {wrappingMultiply(divideByMagnitude(a, g), divideByMagnitude(c, h)),
          wrappingMultiply(divideByMagnitude(b, h), divideByMagnitude(d, g))};
}

// A/B / C/D for C != 0, wrapping on overflow; the denominator is negated back to positive
// unless it is -2^63.
Fraction exactQuotient(long long a, long long b, long long c, long long d) {
  if (a == 0) {
    return {0, 1};
  }
  Unsigned64 const g = gcd(magnitude(a), magnitude(c));
  Unsigned64 const h = gcd(magnitude(d), magnitude(b));
  long long numerator = wrappingMultiply(divideByMagnitude(a, g), divideByMagnitude(d, h));
  long long denominator = wrappingMultiply(divideByMagnitude(b, h), divideByMagnitude(c, g));
  if (denominator < 0) {
    numerator = wrappingNegate(numerator);
    denominator = wrappingNegate(denominator);
  }
  return {numerator, denominator};
}

// The double result as a binary rational: 2^60/d for |x| >= 1 (saturating at the 64-bit
// limits when |x| > 2^60), n/2^60 below.
SafeRational approximation(double x) {
  constexpr long long kTwoTo60 = 1LL << 60;
  constexpr double kScale = static_cast<double>(kTwoTo60);
  if (std::fabs(x) >= 1.0) {
    long long const d = static_cast<long long>(kScale / x);
    if (d == 0) {
      return x > 0 ? SafeRational(std::numeric_limits<long long>::max())
                   : SafeRational(std::numeric_limits<long long>::min());
    }
    return SafeRational(kTwoTo60, d);
  }
  return SafeRational(static_cast<long long>(x * kScale), kTwoTo60);
}

// The guard of the free operators: keep the exact result while it agrees with the double
// result x within 1 % (strictly), otherwise approximate x. A denominator that wrapped to zero
// or below is an overflow, never kept.
SafeRational keepOrApproximate(SafeRational const& exact, double x) {
  if (x == 0.0) {
    return SafeRational();
  }
  if (exact.denominator() > 0 && std::fabs(exact.asDouble() / x - 1.0) < 0.01) {
    return exact;
  }
  return approximation(x);
}

}  // namespace

SafeRational::SafeRational(boost::rational<long long> const& value)
    : numerator_(value.numerator()), denominator_(value.denominator()) {}

SafeRational::SafeRational(long long numerator, long long denominator) {
  assign(numerator, denominator);
}

SafeRational& SafeRational::assign(long long const& numerator, long long const& denominator) {
  Fraction const f = normalised(numerator, denominator);
  numerator_ = f.numerator;
  denominator_ = f.denominator;
  return *this;
}

double SafeRational::asDouble() const {
  return static_cast<double>(numerator_) / static_cast<double>(denominator_);
}

bool SafeRational::operator<(SafeRational const& other) const {
  // Compare the simple continued fractions term by term. The first term is the floor; every
  // later numerator and denominator is positive, so nothing here can overflow.
  struct Expansion {
    long long numerator;
    long long denominator;
    long long quotient;
    long long remainder;

    Expansion(long long n, long long d)
        : numerator(n), denominator(d), quotient(n / d), remainder(n % d) {
      if (remainder < 0) {
        remainder += denominator;
        --quotient;
      }
    }

    void next() {
      numerator = denominator;
      denominator = remainder;
      quotient = numerator / denominator;
      remainder = numerator % denominator;
    }
  };

  Expansion a(numerator_, denominator_);
  Expansion b(other.numerator_, other.denominator_);
  bool reversed = false;  // each reciprocal flips the order
  for (;;) {
    if (a.quotient != b.quotient) {
      return reversed ? a.quotient > b.quotient : a.quotient < b.quotient;
    }
    reversed = !reversed;
    if (a.remainder == 0 || b.remainder == 0) {
      break;
    }
    a.next();
    b.next();
  }
  if (a.remainder == b.remainder) {
    return false;
  }
  // One expansion ended: the one that goes on lies beyond it in the current direction.
  return (a.remainder != 0) != reversed;
}

SafeRational& SafeRational::operator+=(SafeRational const& other) {
  Fraction const f =
      exactSum(numerator_, denominator_, other.numerator_, other.denominator_, false);
  numerator_ = f.numerator;
  denominator_ = f.denominator;
  return *this;
}

SafeRational& SafeRational::operator-=(SafeRational const& other) {
  Fraction const f = exactSum(numerator_, denominator_, other.numerator_, other.denominator_, true);
  numerator_ = f.numerator;
  denominator_ = f.denominator;
  return *this;
}

SafeRational& SafeRational::operator*=(SafeRational const& other) {
  Fraction const f = exactProduct(numerator_, denominator_, other.numerator_, other.denominator_);
  numerator_ = f.numerator;
  denominator_ = f.denominator;
  return *this;
}

SafeRational& SafeRational::operator/=(SafeRational const& other) {
  if (other.numerator_ == 0) {
    throw boost::bad_rational();
  }
  Fraction const f = exactQuotient(numerator_, denominator_, other.numerator_, other.denominator_);
  if (f.denominator < 0) {
    throw boost::bad_rational("bad rational: non-zero singular denominator");
  }
  numerator_ = f.numerator;
  denominator_ = f.denominator;
  return *this;
}

SafeRational SafeRational::operator-() const {
  return keepOrApproximate(SafeRational(wrappingNegate(numerator_), denominator_), -asDouble());
}

SafeRational operator+(SafeRational const& a, SafeRational const& b) {
  Fraction const f = exactSum(a.numerator_, a.denominator_, b.numerator_, b.denominator_, false);
  return keepOrApproximate(SafeRational(SafeRational::Unnormalised{}, f.numerator, f.denominator),
                           a.asDouble() + b.asDouble());
}

SafeRational operator-(SafeRational const& a, SafeRational const& b) {
  Fraction const f = exactSum(a.numerator_, a.denominator_, b.numerator_, b.denominator_, true);
  return keepOrApproximate(SafeRational(SafeRational::Unnormalised{}, f.numerator, f.denominator),
                           a.asDouble() - b.asDouble());
}

SafeRational operator*(SafeRational const& a, SafeRational const& b) {
  Fraction const f = exactProduct(a.numerator_, a.denominator_, b.numerator_, b.denominator_);
  return keepOrApproximate(SafeRational(SafeRational::Unnormalised{}, f.numerator, f.denominator),
                           a.asDouble() * b.asDouble());
}

SafeRational operator/(SafeRational const& a, SafeRational const& b) {
  if (b.numerator_ == 0) {
    throw boost::bad_rational();
  }
  Fraction const f = exactQuotient(a.numerator_, a.denominator_, b.numerator_, b.denominator_);
  return keepOrApproximate(SafeRational(SafeRational::Unnormalised{}, f.numerator, f.denominator),
                           a.asDouble() / b.asDouble());
}

bool operator==(SafeRational const& a, long long b) {
  return a == SafeRational(b);
}

bool operator==(long long a, SafeRational const& b) {
  return SafeRational(a) == b;
}

bool operator<(long long a, SafeRational const& b) {
  return SafeRational(a) < b;
}

bool operator<=(long long a, SafeRational const& b) {
  return SafeRational(a) <= b;
}

bool operator>(long long a, SafeRational const& b) {
  return SafeRational(a) > b;
}

bool operator>=(long long a, SafeRational const& b) {
  return SafeRational(a) >= b;
}

SafeRational abs(SafeRational const& value) {
  return value < SafeRational() ? -value : value;
}

std::ostream& operator<<(std::ostream& out, SafeRational const& value) {
  // Decimal digits from to_chars: never grouped or localised.
  constexpr std::size_t kDigits = std::numeric_limits<long long>::digits10 + 2;  // with a sign
  char text[2 * kDigits + 1];
  char* end = std::to_chars(text, text + kDigits, value.numerator()).ptr;
  *end++ = '/';
  end = std::to_chars(end, end + kDigits, value.denominator()).ptr;
  return out << std::string_view(text, static_cast<std::size_t>(end - text));
}

std::istream& operator>>(std::istream& in, SafeRational& value) {
  long long numerator = 0;
  if (!(in >> numerator)) {
    return in;
  }
  long long denominator = 1;
  if (in.get() == '/') {
    long long read = 0;
    if (in >> read) {
      denominator = read;
    }
  }
  value.assign(numerator, denominator);
  in.clear();
  return in;
}

}  // namespace Orvanta
