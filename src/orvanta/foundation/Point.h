#pragma once

#include <iosfwd>
#include <span>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

// A point or vector in three dimensions. Arithmetic is component-wise; comparison is exact.
// Nothing here throws: dividing by zero (including normalising a zero vector) gives infinities
// or NaNs, which `FloatingPointUtil` detects.
class ORVANTA_EXPORT Point : public OrvObject {
 public:
  // (0, 0, 0).
  Point() = default;
  Point(double x, double y, double z) noexcept : x_(x), y_(y), z_(z) {}
  // Three consecutive coordinates x, y, z.
  explicit Point(std::span<double const, 3> xyz) noexcept : x_(xyz[0]), y_(xyz[1]), z_(xyz[2]) {}

  double x() const noexcept { return x_; }
  double y() const noexcept { return y_; }
  double z() const noexcept { return z_; }
  void setX(double x) noexcept { x_ = x; }
  void setY(double y) noexcept { y_ = y; }
  void setZ(double z) noexcept { z_ = z; }

  Point operator-() const noexcept { return {-x_, -y_, -z_}; }
  Point operator+(Point const& other) const noexcept {
    return {x_ + other.x_, y_ + other.y_, z_ + other.z_};
  }
  Point operator-(Point const& other) const noexcept {
    return {x_ - other.x_, y_ - other.y_, z_ - other.z_};
  }
  Point operator*(double factor) const noexcept { return {x_ * factor, y_ * factor, z_ * factor}; }
  Point operator/(double divisor) const noexcept {
    return {x_ / divisor, y_ / divisor, z_ / divisor};
  }
  Point& operator+=(Point const& other) noexcept { return *this = *this + other; }
  Point& operator-=(Point const& other) noexcept { return *this = *this - other; }
  Point& operator*=(double factor) noexcept { return *this = *this * factor; }
  Point& operator/=(double divisor) noexcept { return *this = *this / divisor; }

  // The dot product.
  double operator*(Point const& other) const noexcept {
    return x_ * other.x_ + y_ * other.y_ + z_ * other.z_;
  }
  // this × other.
  Point crossProduct(Point const& other) const noexcept {
    return {y_ * other.z_ - z_ * other.y_, z_ * other.x_ - x_ * other.z_,
            x_ * other.y_ - y_ * other.x_};
  }

  // Exact comparison of x, y and z: NaN is unequal to everything, and -0 equals +0.
  bool operator==(Point const& other) const noexcept {
    return x_ == other.x_ && y_ == other.y_ && z_ == other.z_;
  }

  double length() const noexcept;
  double lengthSquared() const noexcept { return *this * *this; }
  double distance(Point const& other) const noexcept { return (*this - other).length(); }
  double distanceSquared(Point const& other) const noexcept {
    return (*this - other).lengthSquared();
  }

  // Divides the point by its length in place and returns it; a zero point becomes NaNs.
  Point& normalize() noexcept { return *this /= length(); }
  Point normalized() const noexcept { return Point(*this).normalize(); }

 private:
  double x_ = 0.0;
  double y_ = 0.0;
  double z_ = 0.0;
};

// Writes "(" x "," y "," z ")" in the stream's number format, for example (1.5,0,-2).
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, Point const& point);

// Reads a separator, x, a separator, y, a separator, z and a separator, each separator any one
// non-blank character. A coordinate that could not be read keeps its old value and the stream
// is left failed.
ORVANTA_EXPORT std::istream& operator>>(std::istream& in, Point& point);

}  // namespace Orvanta
