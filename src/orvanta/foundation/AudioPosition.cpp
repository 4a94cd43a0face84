/*
 * Does component-wise arithmetic, exact comparison and text streaming for a coordinate triple,
 * leaving the text format to shared triple helpers.
 */
#include "orvanta/foundation/AudioPosition.h"

#include <istream>
#include <ostream>

#include "orvanta/foundation/detail/TextFields.h"

namespace Orvanta {

AudioPosition AudioPosition::operator+(AudioPosition const& other) const {
  return {x_ + other.x_, y_ + other.y_, z_ + other.z_};
}

AudioPosition AudioPosition::operator*(double factor) const {
  // Each product is formed in double and narrowed once; the braces would reject that narrowing
  // without the cast.
  return {static_cast<float>(x_ * factor), static_cast<float>(y_ * factor),
          static_cast<float>(z_ * factor)};
}

bool AudioPosition::operator==(AudioPosition const& other) const {
  // A NaN coordinate makes a position unequal even to itself.
  return x_ == other.x_ && y_ == other.y_ && z_ == other.z_;
}

std::ostream& operator<<(std::ostream& out, AudioPosition const& position) {
  return detail::writeTriple(out, position);
}

std::istream& operator>>(std::istream& in, AudioPosition& position) {
  return detail::readTriple(in, position);
}

}  // namespace Orvanta
