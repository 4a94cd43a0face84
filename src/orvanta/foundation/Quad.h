#pragma once

#include <array>
#include <iosfwd>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"

namespace Orvanta {

// Four corner points, a transformed rectangle as the renderer and the hit tests see it. The
// corners are always in the order bottomLeft (index 0), topLeft (1), topRight (2) and
// bottomRight (3).
class ORVANTA_EXPORT Quad : public OrvObject {
 public:
  // Four points (0, 0, 0).
  Quad() = default;
  Quad(Point const& bottomLeft, Point const& topLeft, Point const& topRight,
       Point const& bottomRight);
  // The corners (x, y), (x, y + height), (x + width, y + height) and (x + width, y), at z = 0.
  explicit Quad(Rect<double> const& rect);

  // A rectangle of size w by h centred on the origin, with every corner at the negated place
  // of its namesake: bottomLeft (w/2, h/2, 0), topLeft (w/2, -h/2, 0), topRight
  // (-w/2, -h/2, 0), bottomRight (-w/2, h/2, 0).
  static Quad centeredRect(double w, double h);
  static Quad centeredRect(Point const& size);

  // The corner at index 0 to 3; any other index throws `IndexException`.
  Point& operator[](int index);
  Point const& operator[](int index) const;
  Point at(int index) const;
  void setAt(int index, Point const& corner);

  Point bottomLeft() const { return corners_[0]; }
  Point topLeft() const { return corners_[1]; }
  Point topRight() const { return corners_[2]; }
  Point bottomRight() const { return corners_[3]; }

  // The corners in drawing order: 0 bottomLeft, 1 bottomRight, 2 topRight, 3 topLeft; any
  // other index gives (0, 0, 0).
  Point glAt(int index) const;

  // Moves all four corners by `delta`.
  void offset(Point const& delta);

  // Midpoints of the left, top, right and bottom edges.
  Point leftMid() const;
  Point topMid() const;
  Point rightMid() const;
  Point bottomMid() const;
  // (x of the midpoint of topMid and bottomMid, y of the midpoint of leftMid and rightMid, 0).
  Point center() const;

  // Extreme coordinates over the four corners.
  double minX() const;
  double minY() const;
  double maxX() const;
  double maxY() const;

  // (minX, minY, maxX - minX, maxY - minY).
  Rect<double> boundingRect() const;
  // The smallest integer rectangle holding the corners: from (floor(minX), floor(minY)) to
  // (ceil(maxX), ceil(maxY)).
  Rect<int> boundingRectInt() const;

 private:
  // Starts with corner 0 and takes each following corner whose coordinate is `better`.
  template <typename Better>
  double extreme(double (Point::*coordinate)() const, Better better) const;

  std::array<Point, 4> corners_;
};

// Writes the four corners in corner order, each in the point text form, separated by single
// blanks.
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, Quad const& quad);

}  // namespace Orvanta
