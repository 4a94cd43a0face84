#include "orvanta/model/xml_representation.h"

#include <array>
#include <cstddef>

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

// Escapes text per UTF-16 code unit. A unit of a well-formed character above U+007F is never
// escaped, so such characters are copied as their UTF-8 bytes, which is what decoding into
// UTF-16 units and encoding back gives; ill-formed UTF-8 is replaced by U+FFFD as the
// encoding converter replaces it.
std::string escapeXML(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Copy the run of units that stay as they are in one step.
    std::size_t const runStart = pos;
    while (pos < text.size()) {
      auto const byte = static_cast<unsigned char>(text[pos]);
      if (byte >= 0x80 || !kAsciiEscapes[byte].empty()) {
        break;
      }
      ++pos;
    }
    escaped.append(text, runStart, pos - runStart);
    if (pos == text.size()) {
      break;
    }
    auto const byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      escaped.append(kAsciiEscapes[byte]);
      ++pos;
      continue;
    }
    char32_t const character = detail::decodeUtf8(text, pos);
    if (character == U'\uFFFE' || character == U'\uFFFF') {
      // Not characters of XML: a document holding them does not parse.
      escaped += '?';
    } else {
      detail::appendUtf8(escaped, character);
    }
  }
  return escaped;
}

}  // namespace

std::string xml_representation(std::string_view text) {
  return escapeXML(text);
}

}  // namespace Orvanta
