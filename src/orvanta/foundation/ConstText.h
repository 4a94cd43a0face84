#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// A text fixed when the library is compiled, for the names the library shares with its host.
//
// A ConstText is initialised as a constant, before any code of the process runs, and is never
// destroyed, so it may be read from any static initialiser or destructor of any module. It reads
// as a std::string_view (comparison, streaming, size) and converts to a std::string wherever
// one is expected.
class ORVANTA_EXPORT ConstText : public std::string_view {
 public:
  // Views a string literal; only literals, whose storage lasts for the whole process.
  template <std::size_t N>
  consteval explicit ConstText(char const (&literal)[N]) : std::string_view(literal, N - 1) {}

  // An owned copy of the text.
  operator std::string() const;
};

}  // namespace Orvanta
