/*
 * Converts between UTF-8 bytes and code points, one character per call, without rejecting bad
 * input. The decoder consumes at least one byte each time, so a loop over a text always ends. The
 * encoder replaces values that UTF-8 cannot carry, and both directions use the same replacement
 * character.
 */
#include "orvanta/foundation/detail/Utf8.h"

namespace Orvanta::detail {

char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  auto const lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) {
    return lead;
  }
  // Length, payload bits of the lead byte and the allowed range of the second byte
  // (the ranges exclude overlong forms, surrogates and values above U+10FFFF).
  int length = 0;
  char32_t character = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0Fu;
    if (lead == 0xE0) {
      low = 0xA0;
    } else if (lead == 0xED) {
      high = 0x9F;
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07u;
    if (lead == 0xF0) {
      low = 0x90;
    } else if (lead == 0xF4) {
      high = 0x8F;
    }
  } else {
    return kReplacementCharacter;
  }
  for (int i = 1; i < length; ++i) {
    if (pos == text.size()) {
      return kReplacementCharacter;
    }
    auto const next = static_cast<unsigned char>(text[pos]);
    // The offending byte is not consumed, so the next call reads it as a possible lead byte: E2 41
    // gives U+FFFD, then 'A'.
    if (next < low || next > high) {
      return kReplacementCharacter;
    }
    // Each continuation byte adds six low bits: E2 82 AC builds 0x2, 0x82, then 0x20AC.
    character = (character << 6) | (next & 0x3Fu);
    ++pos;
    // Only the second byte can have a narrowed range; later ones may be any continuation byte.
    low = 0x80;
    high = 0xBF;
  }
  return character;
}

void appendUtf8(std::string& out, char32_t character) {
  if ((character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) {
    character = kReplacementCharacter;
  }
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    // U+00E9 becomes C3 A9: the upper bits go into the lead byte, the low six into the next.
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

}  // namespace Orvanta::detail
