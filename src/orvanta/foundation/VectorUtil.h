#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Quad.h"

namespace Orvanta {

// Vector helpers over points used as vectors, and the two-dimensional tests of quads and
// segments behind hit testing. Nothing here throws: a zero length or a ray parallel to a plane
// gives infinities or NaNs, which `FloatingPointUtil` detects.
class ORVANTA_EXPORT VectorUtil {
 public:
  VectorUtil() = delete;

  static double length(Point const& p);
  static double dotProduct(Point const& a, Point const& b);
  // ((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5).
  static Point midPoint(Point const& a, Point const& b);
  static Point crossProduct(Point const& a, Point const& b);
  // The vector from a to b: b - a.
  static Point createVector(Point const& a, Point const& b);
  // v scaled to length d (in v's direction).
  static Point pointAlongVectorFromStart(Point const& v, double d);
  // v scaled to its length minus d: the point d before v's end.
  static Point pointAlongVectorFromEnd(Point const& v, double d);
  // Divides p by its length in place.
  static void normalize(Point& p);
  // a × b divided by its length.
  static Point computeNormal(Point const& a, Point const& b);
  // The normal of the quad's bottom and left edges:
  // computeNormal(bottomLeft - bottomRight, bottomLeft - topLeft).
  static Point computeNormal(Quad const& q);

  // Whether p lies inside q in the x-y plane. The winding is fixed by which side of the edge
  // q[0]-q[1] p lies on; p must then lie strictly on that side of the three other edges, so a
  // point on the first edge is judged by the other three alone.
  static bool quadContainsPoint(Quad const& q, Point const& p);
  // Whether the segments p1-p2 and p3-p4 cross in the x-y plane; collinear and merely touching
  // segments count as not crossing.
  static bool linesIntersect2D(Point const& p1, Point const& p2, Point const& p3, Point const& p4);
  // Whether the segment p1-p2 crosses one of the edges of q.
  static bool lineIntersectsQuad2D(Point const& p1, Point const& p2, Quad const& q);
  // Whether at least one corner of a lies inside b.
  static bool quadInsideOfQuad(Quad const& a, Quad const& b);
  // Whether the quads overlap: an edge of a crosses b, or one has a corner inside the other.
  static bool quadsIntersect2D(Quad const& a, Quad const& b);
  // Where the line origin + t·direction meets the plane of q (through its bottomLeft, normal
  // to its bottom and left edges). Any t counts, negative ones included; a direction parallel
  // to the plane gives non-finite coordinates.
  static Point intersectionOfRayWithPlane(Point const& origin, Point const& direction,
                                          Quad const& q);
};

}  // namespace Orvanta
