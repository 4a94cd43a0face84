#include "orvanta/foundation/RationalUtil.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string_view>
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

// |value| - (|value| mod denominator), for |value| given as v.
SafeRational floorOfMagnitude(SafeRational const& v) {
  return v - SafeRational(RationalUtil::Mod(v), v.denominator());
}

SafeRational ceilingOfMagnitude(SafeRational const& v) {
  return v + SafeRational(RationalUtil::Res(v), v.denominator());
}

}  // namespace

long long RationalUtil::Mod(SafeRational const& value) {
  return value.numerator() % value.denominator();
}

long long RationalUtil::Res(SafeRational const& value) {
  long long const remainder = Mod(value);
  return remainder == 0 ? 0 : detail::wrappingSubtract(value.denominator(), remainder);
}

double RationalUtil::toDouble(SafeRational const& value) {
  return value.asDouble();
}

float RationalUtil::toFloat(SafeRational const& value) {
  return static_cast<float>(toDouble(value));
}

OrvTime RationalUtil::toOrvTime(SafeRational const& value) {
  return value.numerator() / value.denominator();
}

Range<OrvTime> RationalUtil::toOrvTimeRange(Range<SafeRational> const& range) {
  return Range<OrvTime>(toOrvTime(range.start), toOrvTime(range.duration));
}

SafeRational RationalUtil::Ceil(SafeRational const& value) {
  SafeRational const v = abs(value);
  return value >= SafeRational(0) ? ceilingOfMagnitude(v) : -floorOfMagnitude(v);
}

SafeRational RationalUtil::Floor(SafeRational const& value) {
  SafeRational const v = abs(value);
  return value >= SafeRational(0) ? floorOfMagnitude(v) : -ceilingOfMagnitude(v);
}

SafeRational RationalUtil::Round(SafeRational const& value) {
  SafeRational const rounded = floorOfMagnitude(abs(value) + SafeRational(1, 2));
  return value < SafeRational(0) ? -rounded : rounded;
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
  if (text.find('/') == std::string::npos) {
    return SafeRational(wholeTextAsInteger(text));
  }
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  in.unsetf(std::ios_base::skipws);
  SafeRational value;
  in >> value;
  if (in.fail() || in.peek() != std::istringstream::traits_type::eof()) {
    throwBadText();
  }
  return value;
}

}  // namespace Orvanta
