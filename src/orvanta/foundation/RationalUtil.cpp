#include "orvanta/foundation/RationalUtil.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/rational.hpp>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>
#include <system_error>
#include <typeinfo>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/WrappingInt64.h"

namespace Orvanta {

namespace {

[[noreturn]] void throwBadText() {
  throw boost::bad_lexical_cast(typeid(std::string), typeid(long long));
}

// An optional sign and decimal digits, the whole text and nothing else, in 64 bits.
long long wholeTextAsInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  detail::Unsigned64 magnitude = 0;
  char const* const last = text.data() + text.size();
  auto const [end, error] = std::from_chars(text.data(), last, magnitude);
  detail::Unsigned64 const limit =
      detail::Unsigned64{std::numeric_limits<long long>::max()} + (negative ? 1 : 0);
  if (text.empty() || error != std::errc() || end != last || magnitude > limit) {
    throwBadText();
  }
  long long const value = static_cast<long long>(magnitude);
  return negative ? detail::wrappingNegate(value) : value;
}

// floor(n / d) for d > 0. Never overflows: only -2^63/1 reaches -2^63.
long long floorQuotient(long long n, long long d) {
  long long const quotient = n / d;
  return n % d < 0 ? quotient - 1 : quotient;
}

// ceil(n / d) for d > 0. Never overflows: only 2^63-1 / 1 reaches 2^63-1.
long long ceilQuotient(long long n, long long d) {
  long long const quotient = n / d;
  return n % d > 0 ? quotient + 1 : quotient;
}

}  // namespace

long long RationalUtil::Mod(SafeRational value) {
  return value.numerator() % value.denominator();
}

long long RationalUtil::Res(SafeRational value) {
  long long const remainder = Mod(value);
  return remainder == 0 ? 0 : detail::wrappingSubtract(value.denominator(), remainder);
}

double RationalUtil::toDouble(SafeRational value) {
  return value.asDouble();
}

float RationalUtil::toFloat(SafeRational value) {
  return static_cast<float>(toDouble(value));
}

OrvTime RationalUtil::toOrvTime(SafeRational value) {
  return value.numerator() / value.denominator();
}

Range<OrvTime> RationalUtil::toOrvTimeRange(Range<SafeRational> const& range) {
  return Range<OrvTime>(toOrvTime(range.start), toOrvTime(range.duration));
}

SafeRational RationalUtil::Ceil(SafeRational value) {
  return SafeRational(ceilQuotient(value.numerator(), value.denominator()));
}

SafeRational RationalUtil::Floor(SafeRational value) {
  return SafeRational(floorQuotient(value.numerator(), value.denominator()));
}

SafeRational RationalUtil::Round(SafeRational value) {
  // floor(|value| + 1/2) on the magnitude, which may be 2^63; a remainder of at least half the
  // denominator rounds away from zero.
  detail::Unsigned64 const numerator = detail::magnitude(value.numerator());
  auto const denominator = static_cast<detail::Unsigned64>(value.denominator());
  detail::Unsigned64 const remainder = numerator % denominator;
  detail::Unsigned64 const rounded =
      numerator / denominator + (remainder >= denominator - remainder ? 1 : 0);
  // Only -2^63/1 has the magnitude 2^63, and it keeps its sign.
  auto const whole = static_cast<long long>(rounded);
  return SafeRational(value.numerator() < 0 ? detail::wrappingNegate(whole) : whole);
}

SafeRational RationalUtil::fromDoubleApprox(double x) {
  // The integer part must have a 64-bit value before it is converted.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!std::isfinite(x) || std::fabs(x) >= kTwoTo63) {
    throw ValueException<double>("value has no 64-bit integer part", x);
  }
  double integral = 0.0;
  double const fraction = std::modf(x, &integral);
  long long const sign = (integral < 0.0 || fraction < 0.0) ? -1 : 1;
  SafeRational const whole(static_cast<long long>(integral));
  if (fraction == 0.0) {
    return whole;
  }

  double const target = std::fabs(fraction);
  long long low = 1;
  long long high = 10000;
  SafeRational candidate;
  double tried = 0.0;
  do {
    long long const middle = (low + high) / 2;
    candidate = SafeRational(middle, 10000);
    tried = candidate.asDouble();
    if (target > tried) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  } while (target != tried && low < high);
  return (abs(whole) + candidate) * SafeRational(sign);
}

SafeRational RationalUtil::fromString(std::string const& text) {
  std::string_view const whole(text);
  std::size_t const slash = whole.find('/');
  if (slash == std::string_view::npos) {
    return SafeRational(wholeTextAsInteger(whole));
  }
  // The reader's grammar on a stream that skips no blanks, consumed whole: an integer, "/",
  // then an integer or nothing at all ("3/" is 3/1). A denominator that is there but does not
  // read as a 64-bit integer is malformed, not 1.
  long long const numerator = wholeTextAsInteger(whole.substr(0, slash));
  std::string_view const rest = whole.substr(slash + 1);
  long long const denominator = rest.empty() ? 1 : wholeTextAsInteger(rest);
  return SafeRational(numerator, denominator);
}

}  // namespace Orvanta
