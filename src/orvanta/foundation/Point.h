#pragma once

#include <iosfwd>
#include <span>

#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

// A point or vector in three dimensions. Arithmetic is component-wise; comparison is exact.
// Nothing here throws: dividing by zero (including normalising a zero vector) gives infinities
// or NaNs, which `FloatingPointUtil` detects.
class Point : public OrvObject {
 public:
  // (0, 0, 0).
  Point() = default;
  Point(double x, double y, double z) : x_(x), y_(y), z_(z) {}
  // Three consecutive coordinates x, y, z.
  explicit Point(std::span<double const, 3> xyz) : x_(xyz[0]), y_(xyz[1]), z_(xyz[2]) {}

  double x() const { return x_; }
  double y() const { return y_; }
  double z() const { return z_; }
  void setX(double x) { x_ = x; }
  void setY(double y) { y_ = y; }
  void setZ(double z) { z_ = z; }

  Point operator-() const;
  Point operator+(Point const& other) const;
  Point operator-(Point const& other) const;
  Point operator*(double factor) const;
  Point operator/(double divisor) const;
  Point& operator+=(Point const& other);
  Point& operator-=(Point const& other);
  Point& operator*=(double factor);
  Point& operator/=(double divisor);

  // The dot product.
  double operator*(Point const& other) const;
  // this × other.
  Point crossProduct(Point const& other) const;

  // Exact comparison of x, y and z: NaN is unequal to everything, and -0 equals +0.
  bool operator==(Point const& other) const;

  double length() const;
  double lengthSquared() const;
  double distance(Point const& other) const;
  double distanceSquared(Point const& other) const;

  // Divides the point by its length in place and returns it; a zero point becomes NaNs.
  Point& normalize();
  Point normalized() const;

 private:
  double x_ = 0.0;
  double y_ = 0.0;
  double z_ = 0.0;
};

// Writes "(" x "," y "," z ")" in the stream's number format, for example (1.5,0,-2).
std::ostream& operator<<(std::ostream& out, Point const& point);

// Reads a separator, x, a separator, y, a separator, z and a separator, each separator any one
// non-blank character. A coordinate that could not be read keeps its old value and the stream
// is left failed.
std::istream& operator>>(std::istream& in, Point& point);

}  // namespace Orvanta
