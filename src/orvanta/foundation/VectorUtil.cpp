/*
 * Supplies vector arithmetic built on `Point`'s operators, and planar hit tests built on two sign
 * tests, `ccw` and `sideOfEdge`. Quad overlap is decided edge pair by edge pair, then by corner
 * containment. Edges join consecutive indices, wrapping from 3 to 0, so corners must follow the
 * outline.
 */
#include "orvanta/foundation/VectorUtil.h"

namespace Orvanta {

namespace {

// Whether a, b and c turn counter-clockwise in the x-y plane.
bool ccw(Point const& a, Point const& b, Point const& c) {
  // Strict, so collinear points answer false, just as clockwise ones do.
  return (c.y() - a.y()) * (b.x() - a.x()) > (b.y() - a.y()) * (c.x() - a.x());
}

// The z component of (b - a) × (p - a): positive when p lies left of the edge a-b.
double sideOfEdge(Point const& a, Point const& b, Point const& p) {
  return (b - a).crossProduct(p - a).z();
}

}  // namespace

double VectorUtil::length(Point const& p) {
  return p.length();
}

double VectorUtil::dotProduct(Point const& a, Point const& b) {
  return a * b;
}

Point VectorUtil::midPoint(Point const& a, Point const& b) {
  return {(a.x() + b.x()) * 0.5, (a.y() + b.y()) * 0.5, (a.z() + b.z()) * 0.5};
}

Point VectorUtil::crossProduct(Point const& a, Point const& b) {
  return a.crossProduct(b);
}

Point VectorUtil::createVector(Point const& a, Point const& b) {
  return b - a;
}

Point VectorUtil::pointAlongVectorFromStart(Point const& v, double d) {
  return v * (d / length(v));
}

Point VectorUtil::pointAlongVectorFromEnd(Point const& v, double d) {
  // For length 10 and d = 3 the factor is 0.7; a d beyond the length reverses the vector.
  return v * (1 - d / length(v));
}

void VectorUtil::normalize(Point& p) {
  p.normalize();
}

Point VectorUtil::computeNormal(Point const& a, Point const& b) {
  Point const normal = a.crossProduct(b);
  return normal / length(normal);
}

Point VectorUtil::computeNormal(Quad const& q) {
  return computeNormal(q.bottomLeft() - q.bottomRight(), q.bottomLeft() - q.topLeft());
}

bool VectorUtil::quadContainsPoint(Quad const& q, Point const& p) {
  // Taking the sign from the first edge lets quads of either winding work.
  double const winding = sideOfEdge(q[0], q[1], p) > 0 ? 1.0 : -1.0;
  for (int i = 1; i < 4; ++i) {
    if (winding * sideOfEdge(q[i], q[(i + 1) % 4], p) <= 0) {
      return false;
    }
  }
  return true;
}

bool VectorUtil::linesIntersect2D(Point const& p1, Point const& p2, Point const& p3,
                                  Point const& p4) {
  // Both ends of p1-p2 on one side of the line p3-p4 rule out a crossing.
  if (ccw(p1, p3, p4) == ccw(p2, p3, p4)) {
    return false;
  }
  return ccw(p1, p2, p3) != ccw(p1, p2, p4);
}

bool VectorUtil::lineIntersectsQuad2D(Point const& p1, Point const& p2, Quad const& q) {
  for (int i = 0; i < 4; ++i) {
    if (linesIntersect2D(p1, p2, q[i], q[(i + 1) % 4])) {
      return true;
    }
  }
  return false;
}

bool VectorUtil::quadInsideOfQuad(Quad const& a, Quad const& b) {
  for (int i = 0; i < 4; ++i) {
    if (quadContainsPoint(b, a[i])) {
      return true;
    }
  }
  return false;
}

bool VectorUtil::quadsIntersect2D(Quad const& a, Quad const& b) {
  for (int i = 0; i < 4; ++i) {
    if (lineIntersectsQuad2D(a[i], a[(i + 1) % 4], b)) {
      return true;
    }
  }
  // With one quad wholly inside the other no edges cross, and either may be the inner one.
  return quadInsideOfQuad(a, b) || quadInsideOfQuad(b, a);
}

Point VectorUtil::intersectionOfRayWithPlane(Point const& origin, Point const& direction,
                                             Quad const& q) {
  Point const normal =
      computeNormal(q.bottomRight() - q.bottomLeft(), q.topLeft() - q.bottomLeft());
  // The normal's length and sign cancel in the quotient. From (0, 0, 5) along (0, 0, -1) to the
  // plane z = 0, t = -5 / -1 = 5.
  double const t = dotProduct(q.bottomLeft() - origin, normal) / dotProduct(normal, direction);
  return origin + direction * t;
}

}  // namespace Orvanta
