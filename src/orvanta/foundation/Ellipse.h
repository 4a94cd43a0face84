#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/Rect.h"

namespace Orvanta {

// An axis-aligned ellipse given by its centre and its two radii; callouts lay out their text
// in one.
class ORVANTA_EXPORT Ellipse : public OrvObject {
 public:
  Ellipse(double centreX, double centreY, double radiusX, double radiusY)
      : centreX_(centreX), centreY_(centreY), radiusX_(radiusX), radiusY_(radiusY) {}

  double centreX() const { return centreX_; }
  double centreY() const { return centreY_; }
  double radiusX() const { return radiusX_; }
  double radiusY() const { return radiusY_; }

  // The point of the ellipse in direction `angle` (radians) from its centre.
  double xAtAngle(double angle) const;
  double yAtAngle(double angle) const;

  // The bounding rectangle of the ellipse with both radii scaled by `scale`.
  Rect<double> boundingRect(double scale) const;

  // The rectangle spanned by the points of the ellipse at angle atan2(-radiusY, radiusX) and
  // half a turn further. Its origin is the upper-left of the two points, so its height is
  // negative: for radii (2, 1) about the origin it is (-√2, √2/2, 2√2, -√2).
  Rect<double> inscribedRect() const;

 private:
  double radiusAtAngle(double angle) const;

  double centreX_;
  double centreY_;
  double radiusX_;
  double radiusY_;
};

}  // namespace Orvanta
