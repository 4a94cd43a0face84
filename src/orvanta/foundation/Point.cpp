#include "orvanta/foundation/Point.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "orvanta/foundation/detail/TextFields.h"

namespace Orvanta {

double Point::length() const noexcept {
  return std::sqrt(lengthSquared());
}

std::ostream& operator<<(std::ostream& out, Point const& point) {
  return detail::writeTriple(out, point.x(), point.y(), point.z());
}

std::istream& operator>>(std::istream& in, Point& point) {
  double x = point.x();
  double y = point.y();
  double z = point.z();
  detail::readTriple(in, x, y, z);
  point = Point(x, y, z);
  return in;
}

}  // namespace Orvanta
