#include "orvanta/model/xml_representation.h"

#include <array>
#include <cstddef>
#include <locale>
#include <streambuf>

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

namespace detail {

// Appends whatever is written to a string.
class StringBuffer final : public std::streambuf {
 public:
  std::string text;

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      text.push_back(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(char_type const* chars, std::streamsize count) override {
    text.append(chars, static_cast<std::size_t>(count));
    return count;
  }
};

class ValueTextStream::Formatter {
 public:
  Formatter() : stream(&buffer) { stream.imbue(std::locale::classic()); }

  // Empty, with the settings of a new stream.
  void reset() {
    buffer.text.clear();
    stream.clear();
    stream.flags(std::ios::dec);
    stream.precision(6);
    stream.width(0);
    stream.fill(' ');
  }

  StringBuffer buffer;
  std::ostream stream;
  bool lent = false;
};

ValueTextStream::ValueTextStream() {
  thread_local Formatter threadFormatter;
  if (threadFormatter.lent) {
    own_ = std::make_unique<Formatter>();
    formatter_ = own_.get();
  } else {
    formatter_ = &threadFormatter;
    formatter_->lent = true;
  }
  formatter_->reset();
}

ValueTextStream::~ValueTextStream() {
  formatter_->lent = false;
}

std::ostream& ValueTextStream::stream() {
  return formatter_->stream;
}

std::string_view ValueTextStream::text() const {
  return formatter_->buffer.text;
}

void appendRationalText(std::string& text, long long numerator, long long denominator) {
  appendNumberText(text, numerator);
  text.push_back('/');
  appendNumberText(text, denominator);
}

}  // namespace detail

}  // namespace Orvanta
