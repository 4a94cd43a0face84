#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class CaptionData;
class Language;
class RationalTime;
class SafeRational;

// The text that stands between the quotes of an XML attribute, for every value the library
// writes. Numbers are always formatted in the classic locale, whatever the global locale:
//   - text (strings, string views, C strings, single characters): escaped (below);
//   - integers: plain decimal; bool: "1" or "0";
//   - double, float: the general format with 17 and 9 significant digits, no trailing zeros
//     (0.1 gives "0.10000000000000001", 2.5 gives "2.5", 1e-07 "9.9999999999999995e-08");
//     non-finite values as "inf", "-inf", "nan";
//   - rationals and times: "numerator/denominator";
//   - any other type (value records, pointers): its stream text at six significant digits,
//     unescaped, unless EscapesValueText marks the type as holding free text;
//   - a list: "(" its elements' stream texts joined by ", " ")", escaped.
// A stream insertion that fails throws boost::bad_lexical_cast. No text builds a stream of its
// own: numbers and rationals are formatted directly, stream texts in one stream per thread.
//
// Escaping works per UTF-16 code unit of the UTF-8 text: " & ' < > become &quot; &amp;
// &apos; &lt; &gt;; tab, line feed, vertical tab and carriage return become &#x9; &#xa; &#xa;
// &#xD;; the other control characters (NUL included) and U+FFFE, U+FFFF become "?", since XML
// cannot hold them; everything else is kept; ill-formed UTF-8 becomes U+FFFD. References in the
// input are escaped again.
ORVANTA_EXPORT std::string xml_representation(std::string_view text);

template <typename T>
ORVANTA_EXPORT std::string xml_representation(T const& value);

template <typename T, typename Allocator>
ORVANTA_EXPORT std::string xml_representation(std::list<T, Allocator> const& values);

// Marks value types whose stream text may hold characters that need escaping (free text from
// the host); their text is escaped like a string.
template <typename T>
struct ORVANTA_EXPORT EscapesValueText : std::false_type {};
template <>
struct ORVANTA_EXPORT EscapesValueText<CaptionData> : std::true_type {};
template <>
struct ORVANTA_EXPORT EscapesValueText<Language> : std::true_type {};

// ---------------------------------------------------------------------------------------------

namespace detail {

// A stream to format one value text in: the classic locale at the default settings, writing
// into a string. It lends the calling thread's stream, emptied and reset, so that no text
// builds a stream (and its locale) of its own; a text formatted while another is (a value
// whose stream text formats another value) gets a stream of its own.
//
// Its members are exported although internal: `xml_representation`, inline in the host's code,
// formats through them.
class ValueTextStream {
 public:
  ORVANTA_EXPORT ValueTextStream();
  ValueTextStream(ValueTextStream const&) = delete;
  ValueTextStream& operator=(ValueTextStream const&) = delete;
  ORVANTA_EXPORT ~ValueTextStream();

  ORVANTA_EXPORT std::ostream& stream();
  // What was written so far.
  ORVANTA_EXPORT std::string_view text() const;

  class Formatter;

 private:
  Formatter* formatter_;
  std::unique_ptr<Formatter> own_;  // when the thread's stream is lent out already
};

// The stream text of `value` in the classic locale; throws boost::bad_lexical_cast when the
// insertion fails.
template <typename T>
std::string streamText(T const& value) {
  ValueTextStream stream;
  if ((stream.stream() << value).fail()) {
    throw boost::bad_lexical_cast(typeid(T), typeid(std::string));
  }
  return std::string(stream.text());
}

// Ten to the number of significant digits the general format writes for T, capped below what a
// long long holds.
template <typename T>
constexpr T wholeNumberTextLimit() {
  T limit = 1;
  for (int i = 0; i < std::min(std::numeric_limits<T>::max_digits10, 18); ++i) {
    limit *= 10;
  }
  return limit;
}

// Appends the text of a number: decimal for integers, the general format with 17 (double) or
// 9 (float) significant digits for floating point, never localised.
template <typename T>
void appendNumberText(std::string& text, T value) {
  char digits[64];
  std::to_chars_result result;
  if constexpr (std::is_floating_point_v<T>) {
    // A whole number below the limit has no more digits than the general format writes, which
    // then writes it as an integer would: the integer conversion is much the cheaper one. -0
    // keeps its sign through the general format.
    constexpr T kWholeLimit = wholeNumberTextLimit<T>();
    if (value > -kWholeLimit && value < kWholeLimit && !(value == 0 && std::signbit(value))) {
      auto const whole = static_cast<long long>(value);
      if (static_cast<T>(whole) == value) {
        result = std::to_chars(digits, digits + sizeof(digits), whole);
        text.append(digits, result.ptr);
        return;
      }
    }
    result = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::general,
                           std::numeric_limits<T>::max_digits10);
  } else {
    result = std::to_chars(digits, digits + sizeof(digits), value);
  }
  text.append(digits, result.ptr);
}

template <typename T>
std::string numberText(T value) {
  std::string text;
  appendNumberText(text, value);
  return text;
}

// Appends "numerator/denominator" in decimal, the text of a rational or a time.
ORVANTA_EXPORT void appendRationalText(std::string& text, long long numerator,
                                       long long denominator);

}  // namespace detail

template <typename T>
std::string xml_representation(T const& value) {
  if constexpr (std::is_convertible_v<T const&, std::string_view>) {
    return xml_representation(std::string_view(value));
  } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                       std::is_same_v<T, unsigned char>) {
    char const character = static_cast<char>(value);
    return xml_representation(std::string_view(&character, 1));
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "1" : "0";
  } else if constexpr (std::is_arithmetic_v<T>) {
    return detail::numberText(value);
  } else if constexpr (std::is_same_v<T, SafeRational> || std::is_same_v<T, RationalTime>) {
    std::string text;
    detail::appendRationalText(text, value.numerator(), value.denominator());
    return text;
  } else if constexpr (EscapesValueText<std::remove_cv_t<T>>::value) {
    return xml_representation(std::string_view(detail::streamText(value)));
  } else {
    return detail::streamText(value);
  }
}

template <typename T, typename Allocator>
std::string xml_representation(std::list<T, Allocator> const& values) {
  detail::ValueTextStream text;
  std::ostream& stream = text.stream();
  stream << '(';
  char const* separator = "";
  for (T const& value : values) {
    stream << separator << value;
    separator = ", ";
  }
  if ((stream << ')').fail()) {
    throw boost::bad_lexical_cast(typeid(std::list<T, Allocator>), typeid(std::string));
  }
  return xml_representation(text.text());
}

}  // namespace Orvanta
