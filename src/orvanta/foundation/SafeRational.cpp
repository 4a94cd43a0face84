#include "orvanta/foundation/SafeRational.h"

#include <boost/rational.hpp>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string_view>

#include "orvanta/foundation/detail/WrappingInt64.h"

namespace Orvanta {

void SafeRational::throwZeroDenominator() {
  throw boost::bad_rational();
}

namespace {

using detail::divideByMagnitude;
using detail::Fraction;
using detail::gcd;
using detail::magnitude;
using detail::Unsigned64;
using detail::wrappingNegate;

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

using Signed128 = __int128;
using Unsigned128 = unsigned __int128;

constexpr long long kMin = std::numeric_limits<long long>::min();
constexpr long long kMax = std::numeric_limits<long long>::max();

// An exact result computed in 128 bits: lowest terms, denominator > 0.
struct WideFraction {
  Signed128 numerator;
  Unsigned128 denominator;
};

// x * y exactly (|x * y| <= 2^126). The magnitudes are multiplied unsigned: no signed 128-bit
// multiplication is needed.
Signed128 wideProduct(long long x, long long y) {
  auto const product = static_cast<Signed128>(Unsigned128{magnitude(x)} * magnitude(y));
  return (x < 0) != (y < 0) ? -product : product;
}

Unsigned128 wideMagnitude(Signed128 x) {
  return x < 0 ? Unsigned128{0} - static_cast<Unsigned128>(x) : static_cast<Unsigned128>(x);
}

// x / divisor for a divisor > 0, truncating toward zero.
Signed128 wideDivide(Signed128 x, Unsigned64 divisor) {
  auto const quotient = static_cast<Signed128>(wideMagnitude(x) / divisor);
  return x < 0 ? -quotient : quotient;
}

// The rules of the 64-bit fast paths (detail/Fraction64.h) in 128 bits, where nothing can
// overflow: a product of two 64-bit values fits in 127 bits, a sum of two such in 128.
WideFraction wideSum(long long a, long long b, long long c, long long d, bool subtract) {
  Unsigned64 const g = gcd(magnitude(b), magnitude(d));
  long long const bOverG = divideByMagnitude(b, g);
  Signed128 const left = wideProduct(a, divideByMagnitude(d, g));
  Signed128 const right = wideProduct(c, bOverG);
  Signed128 const n = subtract ? left - right : left + right;
  if (n == 0) {
    return {0, 1};
  }
  Unsigned64 const h = gcd(static_cast<Unsigned64>(wideMagnitude(n) % g), g);
  return {wideDivide(n, h), wideMagnitude(wideProduct(bOverG, divideByMagnitude(d, h)))};
}

WideFraction wideProductOf(long long a, long long b, long long c, long long d) {
  Unsigned64 const g = gcd(magnitude(a), magnitude(d));
  Unsigned64 const h = gcd(magnitude(c), magnitude(b));
  return {wideProduct(divideByMagnitude(a, g), divideByMagnitude(c, h)),
          wideMagnitude(wideProduct(divideByMagnitude(b, h), divideByMagnitude(d, g)))};
}

// For c != 0.
WideFraction wideQuotient(long long a, long long b, long long c, long long d) {
  if (a == 0) {
    return {0, 1};
  }
  Unsigned64 const g = gcd(magnitude(a), magnitude(c));
  Unsigned64 const h = gcd(magnitude(d), magnitude(b));
  Signed128 const numerator = wideProduct(divideByMagnitude(a, g), divideByMagnitude(d, h));
  Signed128 const denominator = wideProduct(divideByMagnitude(b, h), divideByMagnitude(c, g));
  return {denominator < 0 ? -numerator : numerator, wideMagnitude(denominator)};
}

WideFraction wideResultOf(detail::RationalOperation operation, SafeRational a, SafeRational b) {
  long long const an = a.numerator();
  long long const ad = a.denominator();
  long long const bn = b.numerator();
  long long const bd = b.denominator();
  switch (operation) {
    case detail::RationalOperation::add:
      return wideSum(an, ad, bn, bd, false);
    case detail::RationalOperation::subtract:
      return wideSum(an, ad, bn, bd, true);
    case detail::RationalOperation::multiply:
      return wideProductOf(an, ad, bn, bd);
    case detail::RationalOperation::divide:
      break;
  }
  return wideQuotient(an, ad, bn, bd);
}

bool fitsIn64Bits(WideFraction const& f) {
  return f.numerator >= kMin && f.numerator <= kMax &&
         f.denominator <= static_cast<Unsigned64>(kMax);
}

// The binary approximation of a result x that has no 64-bit form: 2^60/d for |x| >= 1, with
// d = 2^60 / x truncated (the largest or smallest 64-bit integer when |x| > 2^60 makes d 0),
// and x * 2^60 truncated over 2^60 below.
SafeRational approximation(double x) {
  constexpr long long kTwoTo60 = 1LL << 60;
  constexpr double kScale = static_cast<double>(kTwoTo60);
  if (std::fabs(x) >= 1.0) {
    auto const d = static_cast<long long>(kScale / x);
    if (d == 0) {
      return x > 0 ? SafeRational(kMax) : SafeRational(kMin);
    }
    return SafeRational(kTwoTo60, d);
  }
  return SafeRational(static_cast<long long>(x * kScale), kTwoTo60);
}

// The stream's integer flags on each field, in the classic locale's digits.
void writeFormatted(std::ostream& out, SafeRational value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.flags(out.flags());
  text << value.numerator() << '/' << value.denominator();
  out << text.view();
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

bool SafeRational::operator<(SafeRational other) const {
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

SafeRational SafeRational::guardedBeyond64Bits(Operation operation, SafeRational a,
                                               SafeRational b) {
  WideFraction const exact = wideResultOf(operation, a, b);
  if (fitsIn64Bits(exact)) {
    return SafeRational(Unnormalised{}, static_cast<long long>(exact.numerator),
                        static_cast<long long>(exact.denominator));
  }
  // The exact result in doubles: each field rounded, then their quotient.
  return approximation(static_cast<double>(exact.numerator) /
                       static_cast<double>(exact.denominator));
}

void SafeRational::assignBeyond64Bits(Operation operation, SafeRational other) {
  WideFraction const exact = wideResultOf(operation, *this, other);
  if (exact.denominator > static_cast<Unsigned64>(kMax)) {
    throw boost::bad_rational("bad rational: non-zero singular denominator");
  }
  // The numerator keeps its low 64 bits (two's complement wrapping).
  numerator_ = static_cast<long long>(static_cast<Unsigned64>(exact.numerator));
  denominator_ = static_cast<long long>(exact.denominator);
}

bool operator==(SafeRational a, long long b) {
  return a == SafeRational(b);
}

bool operator==(long long a, SafeRational b) {
  return SafeRational(a) == b;
}

bool operator<(long long a, SafeRational b) {
  return SafeRational(a) < b;
}

bool operator<=(long long a, SafeRational b) {
  return SafeRational(a) <= b;
}

bool operator>(long long a, SafeRational b) {
  return SafeRational(a) > b;
}

bool operator>=(long long a, SafeRational b) {
  return SafeRational(a) >= b;
}

SafeRational abs(SafeRational value) {
  return value < SafeRational() ? -value : value;
}

std::ostream& operator<<(std::ostream& out, SafeRational value) {
  std::ios_base::fmtflags const flags = out.flags();
  std::ios_base::fmtflags const base = flags & std::ios_base::basefield;
  if (base == std::ios_base::oct || base == std::ios_base::hex ||
      (flags & std::ios_base::showpos) != 0) {
    writeFormatted(out, value);
    return out;
  }
  // The default decimal form: plain digits from to_chars, never grouped or localised.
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
