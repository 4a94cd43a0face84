#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>

#include "orvanta/model/XMLOptions.h"

namespace Orvanta::detail {

// The pieces of text that open every element: its indentation and its identifier. Shared by
// the element writer and the code that writes whole elements itself.

// Writes `levels` blanks followed by `tag` ("<", "</" or an element's whole opening tag).
inline void writeIndented(XMLOptions& options, int levels, std::string_view tag) {
  static constexpr std::string_view kBlanks =
      "                                                                ";
  auto remaining = static_cast<std::size_t>(std::max(levels, 0));
  for (; remaining > kBlanks.size(); remaining -= kBlanks.size()) {
    options.write(kBlanks);
  }
  options.write(kBlanks.substr(0, remaining), tag);
}

// Writes " id=\"", the identifier in decimal and "\" ".
inline void writeIdent(XMLOptions& options, unsigned int ident) {
  char text[32] = " id=\"";
  char* end = std::to_chars(text + 5, text + sizeof(text) - 2, ident).ptr;
  *end++ = '"';
  *end++ = ' ';
  options.write(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace Orvanta::detail
