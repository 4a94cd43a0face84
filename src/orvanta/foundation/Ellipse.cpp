/*
 * Derives points and rectangles from the centre and radii, with the points found through the
 * distance from the centre to the curve in a given direction.
 */
#include "orvanta/foundation/Ellipse.h"

#include <cmath>

namespace Orvanta {

// Polar form about the centre. For radii (2, 1), angle 0 gives 2 / 1 = 2 and a quarter turn gives
// 2 / 2 = 1. Two zero radii give 0 / 0, which is NaN.
double Ellipse::radiusAtAngle(double angle) const {
  double const a = radiusY_ * std::cos(angle);
  double const b = radiusX_ * std::sin(angle);
  return radiusX_ * radiusY_ / std::sqrt(a * a + b * b);
}

double Ellipse::xAtAngle(double angle) const {
  return centreX_ + std::cos(angle) * radiusAtAngle(angle);
}

double Ellipse::yAtAngle(double angle) const {
  return centreY_ + std::sin(angle) * radiusAtAngle(angle);
}

Rect<double> Ellipse::boundingRect(double scale) const {
  double const rx = radiusX_ * scale;
  double const ry = radiusY_ * scale;
  return {centreX_ - rx, centreY_ - ry, 2 * rx, 2 * ry};
}

Rect<double> Ellipse::inscribedRect() const {
  constexpr double kHalfTurn = 3.141592653589793;
  // The direction of the corner (radiusX, -radiusY) of the bounding box; the second point is its
  // mirror image through the centre.
  double const angle0 = std::atan2(-radiusY_, radiusX_);
  double const angle1 = angle0 + kHalfTurn;
  double const x0 = xAtAngle(angle0);
  double const y0 = yAtAngle(angle0);
  double const x1 = xAtAngle(angle1);
  double const y1 = yAtAngle(angle1);
  return {x1, y1, x0 - x1, y0 - y1};
}

}  // namespace Orvanta
