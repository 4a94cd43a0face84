#include "orvanta/foundation/Point.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "orvanta/foundation/detail/TextFields.h"

namespace Orvanta {

Point Point::operator-() const {
  return {-x_, -y_, -z_};
}

Point Point::operator+(Point const& other) const {
  return {x_ + other.x_, y_ + other.y_, z_ + other.z_};
}

Point Point::operator-(Point const& other) const {
  return {x_ - other.x_, y_ - other.y_, z_ - other.z_};
}

Point Point::operator*(double factor) const {
  return {x_ * factor, y_ * factor, z_ * factor};
}

Point Point::operator/(double divisor) const {
  return {x_ / divisor, y_ / divisor, z_ / divisor};
}

Point& Point::operator+=(Point const& other) {
  x_ += other.x_;
  y_ += other.y_;
  z_ += other.z_;
  return *this;
}

Point& Point::operator-=(Point const& other) {
  x_ -= other.x_;
  y_ -= other.y_;
  z_ -= other.z_;
  return *this;
}

Point& Point::operator*=(double factor) {
  x_ *= factor;
  y_ *= factor;
  z_ *= factor;
  return *this;
}

Point& Point::operator/=(double divisor) {
  x_ /= divisor;
  y_ /= divisor;
  z_ /= divisor;
  return *this;
}

double Point::operator*(Point const& other) const {
  return x_ * other.x_ + y_ * other.y_ + z_ * other.z_;
}

Point Point::crossProduct(Point const& other) const {
  return {y_ * other.z_ - z_ * other.y_, z_ * other.x_ - x_ * other.z_,
          x_ * other.y_ - y_ * other.x_};
}

bool Point::operator==(Point const& other) const {
  return x_ == other.x_ && y_ == other.y_ && z_ == other.z_;
}

double Point::length() const {
  return std::sqrt(lengthSquared());
}

double Point::lengthSquared() const {
  return x_ * x_ + y_ * y_ + z_ * z_;
}

double Point::distance(Point const& other) const {
  return (*this - other).length();
}

double Point::distanceSquared(Point const& other) const {
  return (*this - other).lengthSquared();
}

Point& Point::normalize() {
  return *this /= length();
}

Point Point::normalized() const {
  Point copy = *this;
  return copy.normalize();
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
