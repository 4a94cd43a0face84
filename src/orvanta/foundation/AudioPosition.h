#pragma once

#include <iosfwd>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// The position of a sound source: three single-precision coordinates. A plain value record
// (no base class); the default position is (0, 0, 1).
class ORVANTA_EXPORT AudioPosition {
 public:
  AudioPosition() = default;
  AudioPosition(float x, float y, float z) : x_(x), y_(y), z_(z) {}

  float x() const { return x_; }
  float y() const { return y_; }
  float z() const { return z_; }

  // Component-wise sum, each rounded to float.
  AudioPosition operator+(AudioPosition const& other) const;
  // Each component times `factor`, each product rounded to float.
  AudioPosition operator*(double factor) const;
  // All three components equal as floats.
  bool operator==(AudioPosition const& other) const;

 private:
  float x_ = 0.0F;
  float y_ = 0.0F;
  float z_ = 1.0F;
};

// Writes "(" x "," y "," z ")" in the stream's number format, for example (0,0,1).
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, AudioPosition const& position);

// Reads a separator, x, a separator, y, a separator, z and a separator, each separator any one
// non-blank character: "(1,2,3)" and "[1;2;3]" read alike. A component that could not be read
// keeps its old value and the stream is left failed.
ORVANTA_EXPORT std::istream& operator>>(std::istream& in, AudioPosition& position);

}  // namespace Orvanta
