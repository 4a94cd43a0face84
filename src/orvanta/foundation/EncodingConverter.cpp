/*
 * Converts text in both directions through one stateless object, reached by way of the abstract
 * interface. Towards code units, a character above 0xFFFF is split into a surrogate pair; towards
 * UTF-8, pairs are joined again before encoding.
 */
#include "orvanta/foundation/EncodingConverter.h"

#include <cstddef>

#include "orvanta/foundation/detail/Utf8.h"

namespace Orvanta {

namespace {

bool isHighSurrogate(std::uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(std::uint32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The library's own UTF-8/UTF-16 codec.
class UnicodeEncodingConverter final : public EncodingConverter {
 public:
  std::vector<std::uint32_t> utf8ToCodeUnits(std::string const& text) const override {
    std::vector<std::uint32_t> units;
    // Well-formed UTF-8 never yields more units than bytes: a four-byte character gives two.
    units.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
      // The loop relies on the decoder moving pos past what it consumed.
      char32_t const character = detail::decodeUtf8(text, pos);
      if (character < 0x10000) {
        units.push_back(character);
      } else {
        // U+1F600 has offset 0xF600: the upper bits, 0x3D, give 0xD83D and the lower ten, 0x200,
        // give 0xDE00.
        char32_t const offset = character - 0x10000;
        units.push_back(0xD800 + (offset >> 10));
        units.push_back(0xDC00 + (offset & 0x3FF));
      }
    }
    return units;
  }

  std::string codeUnitsToUtf8(std::vector<std::uint32_t> const& units) const override {
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
      std::uint32_t const unit = units[i] & 0xFFFF;
      if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1] & 0xFFFF)) {
        // Advancing i consumes the low half, so the loop does not encode it a second time. 0xD83D
        // and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        std::uint32_t const low = units[++i] & 0xFFFF;
        detail::appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      } else {
        // A lone surrogate comes out as U+FFFD.
        detail::appendUtf8(text, unit);
      }
    }
    return text;
  }
};

}  // namespace

EncodingConverter::~EncodingConverter() = default;

EncodingConverter* EncodingConverter::instance() {
  // Deliberately never destroyed: callers may convert text during static destruction.
  static EncodingConverter* const converter = new UnicodeEncodingConverter;
  return converter;
}

}  // namespace Orvanta
