#pragma once

#include <istream>
#include <ostream>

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

// Writes "(x,y,z)" in the stream's number format.
template <typename T>
std::ostream& writeTriple(std::ostream& out, T x, T y, T z) {
  return out << '(' << x << ',' << y << ',' << z << ')';
}

// Reads "(x,y,z)" with any separators; a component that could not be read keeps its old value.
template <typename T>
void readTriple(std::istream& in, T& x, T& y, T& z) {
  skipSeparator(in);
  readKeepingOld(in, x);
  skipSeparator(in);
  readKeepingOld(in, y);
  skipSeparator(in);
  readKeepingOld(in, z);
  skipSeparator(in);
}

// Writes a value of three components `x()`, `y()` and `z()` as "(x,y,z)".
template <typename Triple>
std::ostream& writeTriple(std::ostream& out, Triple const& triple) {
  return writeTriple(out, triple.x(), triple.y(), triple.z());
}

// Reads "(x,y,z)" into a value made of three components (`x()`, `y()`, `z()` and a
// constructor taking them); a component that could not be read keeps its old value.
template <typename Triple>
std::istream& readTriple(std::istream& in, Triple& triple) {
  auto x = triple.x();
  auto y = triple.y();
  auto z = triple.z();
  readTriple(in, x, y, z);
  triple = Triple(x, y, z);
  return in;
}

}  // namespace Orvanta::detail
