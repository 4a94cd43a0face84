#pragma once

#include <sstream>
#include <string>

namespace Orvanta::testing {

// The text a value's stream output writes on a fresh string stream.
template <typename T>
std::string textOf(T const& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Reads `text` into `target` with the value's stream input; returns the stream for its state.
template <typename T>
std::istringstream readInto(std::string const& text, T& target) {
  std::istringstream in(text);
  in >> target;
  return in;
}

}  // namespace Orvanta::testing
