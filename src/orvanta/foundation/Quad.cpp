/*
 * Keeps four points in a fixed corner order and computes edges, centre and bounds from them on
 * each call, so a corner changed through the mutable index operator or `offset` shows in the next
 * query. Indexed access passes one range check that throws, whereas `glAt` answers a bad index
 * with a default point. The bounds all rest on one scan, `extreme`, steered by a coordinate
 * accessor and a comparison.
 */
#include "orvanta/foundation/Quad.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <ostream>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/VectorUtil.h"

namespace Orvanta {

namespace {

// Must run before the index is cast to `std::size_t`, where -1 would become a huge array offset.
void checkCornerIndex(int index) {
  if (index < 0 || index > 3) {
    throw IndexException(index);
  }
}

}  // namespace

Quad::Quad(Point const& bottomLeft, Point const& topLeft, Point const& topRight,
           Point const& bottomRight)
    : corners_{bottomLeft, topLeft, topRight, bottomRight} {}

Quad::Quad(Rect<double> const& rect)
    : corners_{Point(rect.x(), rect.y(), 0), Point(rect.x(), rect.y() + rect.height(), 0),
               Point(rect.x() + rect.width(), rect.y() + rect.height(), 0),
               Point(rect.x() + rect.width(), rect.y(), 0)} {}

Quad Quad::centeredRect(double w, double h) {
  double const halfW = w / 2;
  double const halfH = h / 2;
  // For w = 4 and h = 2, bottomLeft is (2, 1, 0) and topRight is (-2, -1, 0).
  return {Point(halfW, halfH, 0), Point(halfW, -halfH, 0), Point(-halfW, -halfH, 0),
          Point(-halfW, halfH, 0)};
}

Quad Quad::centeredRect(Point const& size) {
  return centeredRect(size.x(), size.y());
}

Point& Quad::operator[](int index) {
  checkCornerIndex(index);
  return corners_[static_cast<std::size_t>(index)];
}

Point const& Quad::operator[](int index) const {
  checkCornerIndex(index);
  return corners_[static_cast<std::size_t>(index)];
}

Point Quad::at(int index) const {
  return (*this)[index];
}

void Quad::setAt(int index, Point const& corner) {
  (*this)[index] = corner;
}

// Runs round the corners against the stored order: 1 gives corner 3 and 3 gives corner 1.
Point Quad::glAt(int index) const {
  switch (index) {
    case 0:
      return bottomLeft();
    case 1:
      return bottomRight();
    case 2:
      return topRight();
    case 3:
      return topLeft();
    default:
      return {};
  }
}

template <typename Better>
double Quad::extreme(double (Point::*coordinate)() const, Better better) const {
  // Seeding from a corner, not from zero, matters when all coordinates share a sign: the minimum
  // of 3, 5, 4, 6 must be 3.
  double result = (corners_[0].*coordinate)();
  for (std::size_t i = 1; i < corners_.size(); ++i) {
    double const value = (corners_[i].*coordinate)();
    if (better(value, result)) {
      result = value;
    }
  }
  return result;
}

void Quad::offset(Point const& delta) {
  for (Point& corner : corners_) {
    corner += delta;
  }
}

Point Quad::leftMid() const {
  return VectorUtil::midPoint(bottomLeft(), topLeft());
}

Point Quad::topMid() const {
  return VectorUtil::midPoint(topLeft(), topRight());
}

Point Quad::rightMid() const {
  return VectorUtil::midPoint(topRight(), bottomRight());
}

Point Quad::bottomMid() const {
  return VectorUtil::midPoint(bottomRight(), bottomLeft());
}

Point Quad::center() const {
  return {VectorUtil::midPoint(topMid(), bottomMid()).x(),
          VectorUtil::midPoint(leftMid(), rightMid()).y(), 0};
}

double Quad::minX() const {
  return extreme(&Point::x, std::less<>());
}

double Quad::minY() const {
  return extreme(&Point::y, std::less<>());
}

double Quad::maxX() const {
  return extreme(&Point::x, std::greater<>());
}

double Quad::maxY() const {
  return extreme(&Point::y, std::greater<>());
}

Rect<double> Quad::boundingRect() const {
  double const left = minX();
  double const bottom = minY();
  return {left, bottom, maxX() - left, maxY() - bottom};
}

Rect<int> Quad::boundingRectInt() const {
  // Both edges are rounded outward before subtracting. For x from 0.5 to 2.2 this gives left 0 and
  // width 3; rounding up the width 1.7 instead would end at 2 and cut off 2.2.
  int const left = static_cast<int>(std::floor(minX()));
  int const bottom = static_cast<int>(std::floor(minY()));
  return {left, bottom, static_cast<int>(std::ceil(maxX())) - left,
          static_cast<int>(std::ceil(maxY())) - bottom};
}

std::ostream& operator<<(std::ostream& out, Quad const& quad) {
  return out << quad[0] << ' ' << quad[1] << ' ' << quad[2] << ' ' << quad[3];
}

}  // namespace Orvanta
