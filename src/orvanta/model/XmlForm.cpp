#include "orvanta/model/XmlForm.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "orvanta/foundation/AudioPosition.h"
#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/Language.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/foundation/detail/Utf8.h"

namespace Orvanta {

namespace {

// The replacement of each ASCII code unit; empty where the unit is kept.
constexpr std::array<std::string_view, 128> kAsciiEscapes = [] {
  std::array<std::string_view, 128> escapes{};
  // NUL included: XML cannot hold it, so a document holding it does not parse.
  for (std::size_t unit = 0; unit < 32; ++unit) {
    escapes[unit] = "?";
  }
  escapes['\t'] = "&#x9;";
  escapes['\n'] = "&#xa;";
  escapes['\v'] = "&#xa;";
  escapes['\r'] = "&#xD;";
  escapes['"'] = "&quot;";
  escapes['&'] = "&amp;";
  escapes['\''] = "&apos;";
  escapes['<'] = "&lt;";
  escapes['>'] = "&gt;";
  return escapes;
}();

// A number of a value record: as a stream at its default settings writes it, the general
// format with six significant digits (a float is widened to double first, as the stream does).
void appendRecordNumber(std::string& text, double value) {
  char digits[32];
  text.append(
      digits,
      std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::general, 6).ptr);
}

void appendRecordNumber(std::string& text, int value) {
  detail::appendNumberText(text, value);
}

// "(a,b,…)" of the record numbers, or the same between other brackets.
template <typename First, typename... Rest>
void appendTuple(std::string& text, char open, char close, First first, Rest... rest) {
  text.push_back(open);
  appendRecordNumber(text, first);
  ((text.push_back(','), appendRecordNumber(text, rest)), ...);
  text.push_back(close);
}

}  // namespace

// Escapes per UTF-16 code unit. A unit of a well-formed character above U+007F is never
// escaped, so such characters are copied as their UTF-8 bytes, which is what decoding into
// UTF-16 units and encoding back gives; ill-formed UTF-8 is replaced by U+FFFD as the encoding
// converter replaces it.
void XmlForm<std::string_view>::append(std::string& text, std::string_view value) {
  text.reserve(text.size() + value.size());
  std::size_t pos = 0;
  while (pos < value.size()) {
    // Copy the run of units that stay as they are in one step.
    std::size_t const runStart = pos;
    while (pos < value.size()) {
      auto const byte = static_cast<unsigned char>(value[pos]);
      if (byte >= 0x80 || !kAsciiEscapes[byte].empty()) {
        break;
      }
      ++pos;
    }
    text.append(value, runStart, pos - runStart);
    if (pos == value.size()) {
      break;
    }
    auto const byte = static_cast<unsigned char>(value[pos]);
    if (byte < 0x80) {
      text.append(kAsciiEscapes[byte]);
      ++pos;
      continue;
    }
    char32_t const character = detail::decodeUtf8(value, pos);
    if (character == U'\uFFFE' || character == U'\uFFFF') {
      // Not characters of XML: a document holding them does not parse.
      text += '?';
    } else {
      detail::appendUtf8(text, character);
    }
  }
}

void XmlForm<Range<long long>>::append(std::string& text, Range<long long> const& value) {
  text.push_back('(');
  detail::appendNumberText(text, value.start);
  text.push_back(',');
  detail::appendNumberText(text, value.duration);
  text.push_back(')');
}

void XmlForm<Range<RationalTime>>::append(std::string& text, Range<RationalTime> const& value) {
  text.push_back('(');
  XmlForm<RationalTime>::append(text, value.start);
  text.push_back(',');
  XmlForm<RationalTime>::append(text, value.duration);
  text.push_back(')');
}

void XmlForm<Rect<int>>::append(std::string& text, Rect<int> const& value) {
  appendTuple(text, '(', ')', value.x(), value.y(), value.width(), value.height());
}

void XmlForm<Rect<float>>::append(std::string& text, Rect<float> const& value) {
  appendTuple(text, '(', ')', double{value.x()}, double{value.y()}, double{value.width()},
              double{value.height()});
}

void XmlForm<Point>::append(std::string& text, Point const& value) {
  appendTuple(text, '(', ')', value.x(), value.y(), value.z());
}

void XmlForm<AudioPosition>::append(std::string& text, AudioPosition const& value) {
  appendTuple(text, '(', ')', double{value.x()}, double{value.y()}, double{value.z()});
}

void XmlForm<TransformMatrix>::append(std::string& text, TransformMatrix const& value) {
  text.push_back('{');
  for (unsigned row = 0; row < 4; ++row) {
    if (row > 0) {
      text.push_back(',');
    }
    appendTuple(text, '{', '}', value(row, 0), value(row, 1), value(row, 2), value(row, 3));
  }
  text.push_back('}');
}

void XmlForm<Color>::append(std::string& text, Color const& value) {
  appendTuple(text, '(', ')', value.red(), value.green(), value.blue(), value.alpha());
}

void XmlForm<KeystrokeData>::append(std::string& text, KeystrokeData const& value) {
  appendTuple(text, '{', '}', value.character(), value.position());
}

void XmlForm<CaptionData>::append(std::string& text, CaptionData const& value) {
  text.push_back('{');
  detail::appendNumberText(text, value.text().size());
  text.push_back(',');
  XmlForm<std::string_view>::append(text, value.text());
  text.push_back(',');
  detail::appendNumberText(text, value.position());
  text.push_back('}');
}

void XmlForm<Language>::append(std::string& text, Language const& value) {
  XmlForm<std::string_view>::append(text, value.code());
  if (!value.subCode().empty()) {
    text.push_back('-');
    XmlForm<std::string_view>::append(text, value.subCode());
  }
}

void XmlForm<std::list<Rect<float>>>::append(std::string& text,
                                             std::list<Rect<float>> const& value) {
  text.push_back('(');
  std::string_view separator;
  for (Rect<float> const& rect : value) {
    text.append(separator);
    XmlForm<Rect<float>>::append(text, rect);
    separator = ", ";
  }
  text.push_back(')');
}

void XmlForm<void const*>::append(std::string& text, void const* value) {
  auto const address = reinterpret_cast<std::uintptr_t>(value);
  if (address == 0) {
    text.push_back('0');
    return;
  }
  char digits[2 * sizeof(address) + 2] = "0x";
  text.append(digits, std::to_chars(digits + 2, digits + sizeof(digits), address, 16).ptr);
}

}  // namespace Orvanta
