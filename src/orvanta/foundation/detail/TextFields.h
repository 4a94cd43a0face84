#pragma once

#include <istream>

namespace Orvanta::detail {

// Helpers for the readers of the value text forms "(a,b,c)" and "{a,b}". Each separator
// position accepts any single character, after white space when the stream skips it.

inline void skipSeparator(std::istream& in) {
  char separator = 0;
  in >> separator;
}

// Reads one field into `target`, which keeps its old value when the read fails.
template <typename T>
void readKeepingOld(std::istream& in, T& target) {
  T value{};
  if (in >> value) {
    target = value;
  }
}

// Reads one field; a field that could not be read is zero (the failure stays on the stream).
template <typename T>
T readOrZero(std::istream& in) {
  T value{};
  if (!(in >> value)) {
    return T{};
  }
  return value;
}

}  // namespace Orvanta::detail
