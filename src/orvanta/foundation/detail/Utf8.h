#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvanta::detail {

// The character that stands for text that cannot be decoded or encoded.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the UTF-8 character that starts at text[pos] and moves pos past it. Ill-formed
// input yields one U+FFFD per maximal ill-formed subpart: the longest prefix of a well-formed
// sequence is consumed as one unit, and a byte that can start no sequence is consumed alone.
// Requires pos < text.size().
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a Unicode scalar value; a surrogate or a value above U+10FFFF is
// written as U+FFFD.
void appendUtf8(std::string& out, char32_t character);

}  // namespace Orvanta::detail
