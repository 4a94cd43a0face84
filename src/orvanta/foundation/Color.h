#pragma once

#include <cstdint>
#include <iosfwd>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

// An RGBA colour of four ints. Components are stored exactly as given, even outside 0..255;
// the accessors and the text form clamp them to 0..255, while equality and the arithmetic use
// the stored values.
class ORVANTA_EXPORT Color : public OrvObject {
 public:
  // (0, 0, 0, 0): transparent black.
  Color() = default;
  Color(int red, int green, int blue, int alpha)
      : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

  static Color black();  // (0, 0, 0, 255)
  static Color white();  // (255, 255, 255, 255)

  // The stored components clamped to 0..255.
  int red() const;
  int green() const;
  int blue() const;
  int alpha() const;

  // Every stored component (alpha included) times `factor`, truncated toward zero and not
  // clamped to 0..255. A product beyond the range of int saturates at its limit; NaN gives 0.
  Color operator*(double factor) const;

  // Component-wise sums of the stored values, not clamped to 0..255; a sum beyond the range of
  // int saturates at its limit.
  Color operator+(Color const& other) const;

  // Compares the stored components, so Color(300, 0, 0, 255) differs from Color(255, 0, 0, 255)
  // although both print alike.
  bool operator==(Color const& other) const;

 private:
  std::int32_t red_ = 0;
  std::int32_t green_ = 0;
  std::int32_t blue_ = 0;
  std::int32_t alpha_ = 0;
};

// Writes "(" red "," green "," blue "," alpha ")" with the clamped components in the stream's
// number format, for example (255,128,0,255).
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, Color const& color);

// Reads a separator, red, a separator, green, a separator, blue, a separator, alpha and a
// separator, each separator any one non-blank character. The components are stored unclamped;
// a component that could not be read is stored as 0 and the stream is left failed.
ORVANTA_EXPORT std::istream& operator>>(std::istream& in, Color& color);

}  // namespace Orvanta
