/*
 * Computes the length and delegates text input and output to the shared triple helpers.
 */
#include "orvanta/foundation/Point.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "orvanta/foundation/detail/TextFields.h"

namespace Orvanta {

double Point::length() const noexcept {
  // For (3, 4, 0) this is the root of 25, 5.
  return std::sqrt(lengthSquared());
}

std::ostream& operator<<(std::ostream& out, Point const& point) {
  return detail::writeTriple(out, point);
}

std::istream& operator>>(std::istream& in, Point& point) {
  return detail::readTriple(in, point);
}

}  // namespace Orvanta
