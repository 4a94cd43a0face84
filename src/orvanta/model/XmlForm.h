#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/UnsignedRational.h"

namespace Orvanta {

class AudioPosition;
class CaptionData;
class Color;
class KeystrokeData;
class Language;
class Point;
class TransformMatrix;
template <typename T>
class Range;
template <typename T>
class Rect;

// The one text in which the XML writer writes a value of type T: between an attribute's quotes
// (XMLOptions::attribute), as an element's text (XMLOptions::writeValue), and as
// xml_representation gives it.
//
// Each type the library writes has a specialisation whose static `append(text, value)` appends
// the value's form to `text`; a form of at most `kMaxSize` characters (numbers, rationals) also
// has `format(out, value)`, which writes it into a buffer and returns its end. The primary
// template has no form and cannot be made: writing a value of a type that has none is a compile
// error, not a text chosen by chance.
//
//   options.attribute("start", range.start);  // writes start="30"
//
// Numbers are always formatted in the classic locale, whatever the global one. The forms:
//   - text (std::string, string views, C strings, character arrays): escaped, see below;
//   - bool: "1" or "0"; int, unsigned int, long long: plain decimal;
//   - double, float: the general format with 17 and 9 significant digits, no trailing zeros,
//     the text boost::lexical_cast gives (0.1 is "0.10000000000000001", 2.5 is "2.5", 1e-07 is
//     "9.9999999999999995e-08"); non-finite values as "inf", "-inf", "nan". A few attributes
//     keep the output stream's own number format instead (XmlNumber::stream);
//   - SafeRational, RationalTime, UnsignedRational: "numerator/denominator", as "-3/4", "5/1";
//   - Range<long long>, Range<RationalTime>: "(start,duration)", each bound in its form;
//   - value records, their numbers in the general format with six significant digits
//     ("0.333333", "1.23457e+06"), the text a stream at its default settings gives them:
//     Rect<int>, Rect<float>: "(x,y,width,height)"; Point, AudioPosition: "(x,y,z)";
//     TransformMatrix: "{{m00,m01,m02,m03},{m10,…},{m20,…},{m30,…}}", row by row;
//     Color: "(red,green,blue,alpha)" of the clamped components; KeystrokeData:
//     "{character,position}"; CaptionData: "{byte count,text,position}" with the text escaped;
//     Language: "code" or "code-subCode", escaped;
//   - std::list<Rect<float>>: "(" the rectangles' forms joined by ", " ")";
//   - void const*: the address as a stream writes a pointer, "0" for null, otherwise "0x" and
//     lowercase hexadecimal digits (the form of the shared objects a value may hold, such as an
//     image; commands write the objects they hold as Command::pointerText, a text);
//   - the library's other layers give the forms of their own value types beside them (an
//     interpolater as its ident, escaped).
//
// Escaping works per UTF-16 code unit of the UTF-8 text: " & ' < > become &quot; &amp; &apos;
// &lt; &gt;; tab, line feed, vertical tab and carriage return become &#x9; &#xa; &#xa; &#xD;;
// the other control characters (NUL included) and U+FFFE, U+FFFF become "?", since XML cannot
// hold them; everything else is kept; ill-formed UTF-8 becomes U+FFFD. References in the input
// are escaped again. So any text gives a well-formed attribute value or element text.
template <typename T>
struct ORVANTA_EXPORT XmlForm {
  // No form for T: give the type a specialisation, or write the value as text.
  XmlForm() = delete;
};

// The number forms of a floating-point attribute (XMLOptions::writeAttribute).
enum class XmlNumber {
  // The form of every double (see XmlForm): 17 significant digits.
  lexical,
  // The output stream's own format: at its default settings the general format with six
  // significant digits ("0.333333"), following the precision and flags of the stream the writer
  // was given. Kept by the attributes that have always been written so: the values of edge
  // functions and the angles of slides, a text box's size and trim sum, a mixer effect's trim
  // sum, a caption's latest media end, and the scalars of a stretch command.
  stream,
};

namespace detail {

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

// The most characters formatNumber writes: a double's 17 digits with sign, point and exponent.
inline constexpr std::size_t kNumberTextSize = 32;

// Writes `value` at `out` as an integer is written and returns the text's end, when it is a
// whole number strictly between -`limit` and `limit` (at most 1e18); null otherwise, and for
// -0, whose sign only the general format keeps. Below a limit of ten to the number of
// significant digits a general format writes, that format writes such a number the same way,
// and the integer conversion is much the cheaper one.
template <typename T>
char* formatIfWhole(char* out, T value, T limit) {
  if (value > -limit && value < limit && !(value == 0 && std::signbit(value))) {
    auto const whole = static_cast<long long>(value);
    if (static_cast<T>(whole) == value) {
      return std::to_chars(out, out + kNumberTextSize, whole).ptr;
    }
  }
  return nullptr;
}

// Writes the text of a number at `out` and returns its end: decimal for integers, the general
// format with 17 (double) or 9 (float) significant digits for floating point, never localised.
template <typename T>
char* formatNumber(char* out, T value) {
  if constexpr (std::is_floating_point_v<T>) {
    if (char* const end = formatIfWhole(out, value, wholeNumberTextLimit<T>())) {
      return end;
    }
    return std::to_chars(out, out + kNumberTextSize, value, std::chars_format::general,
                         std::numeric_limits<T>::max_digits10)
        .ptr;
  } else {
    return std::to_chars(out, out + kNumberTextSize, value).ptr;
  }
}

// Appends the text of a number (formatNumber).
template <typename T>
void appendNumberText(std::string& text, T value) {
  char digits[kNumberTextSize];
  text.append(digits, formatNumber(digits, value));
}

// Writes "numerator/denominator" in decimal at `out` and returns its end.
inline char* formatRational(char* out, long long numerator, long long denominator) {
  out = formatNumber(out, numerator);
  *out++ = '/';
  return formatNumber(out, denominator);
}

// The type whose form writes a T: every kind of text is written as a string view.
template <typename T>
using XmlFormKey = std::conditional_t<std::is_convertible_v<T const&, std::string_view>,
                                      std::string_view, std::remove_cv_t<T>>;

}  // namespace detail

// Whether values of type T have a form.
template <typename T>
concept HasXmlForm = std::is_default_constructible_v<XmlForm<detail::XmlFormKey<T>>>;

template <>
struct ORVANTA_EXPORT XmlForm<std::string_view> {
  static void append(std::string& text, std::string_view value);
};

namespace detail {

// Forms of at most kSize characters, which `format(out, value)` writes at `out`, returning the
// end; an attribute of such a value is assembled in place.
template <typename T, std::size_t kSize>
struct BoundedXmlForm {
  static constexpr std::size_t kMaxSize = kSize;
  static void append(std::string& text, T value) {
    char buffer[kSize];
    text.append(buffer, XmlForm<T>::format(buffer, value));
  }
};

}  // namespace detail

// Numbers and rationals are written where they are asked for: they are the most frequent values.
template <>
struct ORVANTA_EXPORT XmlForm<bool> : detail::BoundedXmlForm<bool, 1> {
  static char* format(char* out, bool value) {
    *out = value ? '1' : '0';
    return out + 1;
  }
};

template <>
struct ORVANTA_EXPORT XmlForm<int> : detail::BoundedXmlForm<int, detail::kNumberTextSize> {
  static char* format(char* out, int value) { return detail::formatNumber(out, value); }
};

template <>
struct ORVANTA_EXPORT XmlForm<unsigned int>
    : detail::BoundedXmlForm<unsigned int, detail::kNumberTextSize> {
  static char* format(char* out, unsigned int value) { return detail::formatNumber(out, value); }
};

template <>
struct ORVANTA_EXPORT XmlForm<long long>
    : detail::BoundedXmlForm<long long, detail::kNumberTextSize> {
  static char* format(char* out, long long value) { return detail::formatNumber(out, value); }
};

template <>
struct ORVANTA_EXPORT XmlForm<float> : detail::BoundedXmlForm<float, detail::kNumberTextSize> {
  static char* format(char* out, float value) { return detail::formatNumber(out, value); }
};

template <>
struct ORVANTA_EXPORT XmlForm<double> : detail::BoundedXmlForm<double, detail::kNumberTextSize> {
  static char* format(char* out, double value) { return detail::formatNumber(out, value); }
};

template <>
struct ORVANTA_EXPORT XmlForm<SafeRational>
    : detail::BoundedXmlForm<SafeRational, 2 * detail::kNumberTextSize + 1> {
  static char* format(char* out, SafeRational value) {
    return detail::formatRational(out, value.numerator(), value.denominator());
  }
};

template <>
struct ORVANTA_EXPORT XmlForm<RationalTime>
    : detail::BoundedXmlForm<RationalTime, 2 * detail::kNumberTextSize + 1> {
  static char* format(char* out, RationalTime value) {
    return detail::formatRational(out, value.numerator(), value.denominator());
  }
};

template <>
struct ORVANTA_EXPORT XmlForm<UnsignedRational>
    : detail::BoundedXmlForm<UnsignedRational, 2 * detail::kNumberTextSize + 1> {
  static char* format(char* out, UnsignedRational value) {
    return detail::formatRational(out, value.numerator(), value.denominator());
  }
};

template <>
struct ORVANTA_EXPORT XmlForm<Range<long long>> {
  static void append(std::string& text, Range<long long> const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<Range<RationalTime>> {
  static void append(std::string& text, Range<RationalTime> const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<Rect<int>> {
  static void append(std::string& text, Rect<int> const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<Rect<float>> {
  static void append(std::string& text, Rect<float> const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<Point> {
  static void append(std::string& text, Point const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<AudioPosition> {
  static void append(std::string& text, AudioPosition const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<TransformMatrix> {
  static void append(std::string& text, TransformMatrix const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<Color> {
  static void append(std::string& text, Color const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<KeystrokeData> {
  static void append(std::string& text, KeystrokeData const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<CaptionData> {
  static void append(std::string& text, CaptionData const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<Language> {
  static void append(std::string& text, Language const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<std::list<Rect<float>>> {
  static void append(std::string& text, std::list<Rect<float>> const& value);
};

template <>
struct ORVANTA_EXPORT XmlForm<void const*> {
  static void append(std::string& text, void const* value);
};

// Appends the form of `value` to `text`.
template <typename T>
void appendXmlForm(std::string& text, T const& value) {
  static_assert(HasXmlForm<T>, "this type has no XML form: specialise XmlForm for it");
  using Key = detail::XmlFormKey<T>;
  if constexpr (std::is_same_v<Key, std::string_view>) {
    XmlForm<std::string_view>::append(text, std::string_view(value));
  } else {
    XmlForm<Key>::append(text, value);
  }
}

// Appends the attribute name="form" (see XMLOptions::writeAttribute): for a writer that
// assembles several elements or attributes into one text before it writes them at once.
template <typename T>
void appendXmlAttribute(std::string& text, std::string_view name, T const& value) {
  static_assert(HasXmlForm<T>, "this type has no XML form: specialise XmlForm for it");
  using Form = XmlForm<detail::XmlFormKey<T>>;
  text.append(name);
  if constexpr (requires { Form::kMaxSize; }) {
    // A number: its quotes and text in one piece.
    char buffer[Form::kMaxSize + 3];
    buffer[0] = '=';
    buffer[1] = '"';
    char* const end = Form::format(buffer + 2, value);
    *end = '"';
    text.append(buffer, end + 1);
  } else {
    text.append("=\"");
    appendXmlForm(text, value);
    text.push_back('"');
  }
}

}  // namespace Orvanta
