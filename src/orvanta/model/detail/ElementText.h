#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "orvanta/model/XMLOptions.h"

namespace Orvanta::detail {

// Writes `levels` blanks followed by `tag` ("<", "</" or a whole tag): the start of an
// element's line, for the element writer and the code that writes whole elements itself.
inline void writeIndented(XMLOptions& options, int levels, std::string_view tag) {
  static constexpr std::string_view kBlanks =
      "                                                                ";
  auto remaining = static_cast<std::size_t>(std::max(levels, 0));
  for (; remaining > kBlanks.size(); remaining -= kBlanks.size()) {
    options.write(kBlanks);
  }
  options.write(kBlanks.substr(0, remaining), tag);
}

}  // namespace Orvanta::detail
