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
#include "orvanta/model/XmlForm.h"

namespace Orvanta {

class CaptionData;
class Language;

// The text that stands between the quotes of an XML attribute, for every value:
//   - a value whose type has an XML form (XmlForm: text, bool, int, unsigned int, long long,
//     float, double, rationals and times, ranges, the value records): that form, the text the
//     XML writer writes for it; so text is escaped (as XmlForm describes), a double has 17
//     significant digits;
//   - a single character: as a text of one character; other integers: plain decimal;
//   - any other type (value records of a host, pointers): its stream text at six significant
//     digits, unescaped, unless EscapesValueText marks the type as holding free text;
//   - a list: "(" its elements' stream texts joined by ", " ")", escaped.
// Numbers are always formatted in the classic locale. A stream insertion that fails throws
// boost::bad_lexical_cast. No text builds a stream of its own: numbers and rationals are
// formatted directly, stream texts in one stream per thread.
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

template <typename T>
std::string formText(T const& value) {
  std::string text;
  appendXmlForm(text, value);
  return text;
}

template <typename T>
std::string numberText(T value) {
  std::string text;
  appendNumberText(text, value);
  return text;
}

}  // namespace detail

template <typename T>
std::string xml_representation(T const& value) {
  if constexpr (HasXmlForm<T>) {
    return detail::formText(value);
  } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                       std::is_same_v<T, unsigned char>) {
    char const character = static_cast<char>(value);
    return xml_representation(std::string_view(&character, 1));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return detail::numberText(value);
  } else if constexpr (EscapesValueText<std::remove_cv_t<T>>::value) {
    return xml_representation(std::string_view(detail::streamText(value)));
  } else {
    return detail::streamText(value);
  }
}

template <typename T, typename Allocator>
std::string xml_representation(std::list<T, Allocator> const& values) {
  if constexpr (HasXmlForm<std::list<T, Allocator>>) {
    return detail::formText(values);
  } else {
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
}

}  // namespace Orvanta
