#include "orvanta/foundation/VectorUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "orvanta/foundation/FloatingPointUtil.h"
#include "support/parameters/GeometryNear.h"

namespace Orvanta {
namespace {

using testing::pointNear;

Quad unitSquare() {
  return Quad(Rect<double>(0, 0, 1, 1));
}

TEST(VectorUtil, VectorHelpers) {
  Point const a(1, 2, 2);
  Point const b(4, 6, 2);
  EXPECT_EQ(VectorUtil::length(a), 3);
  EXPECT_EQ(VectorUtil::dotProduct(a, b), 4 + 12 + 4);
  EXPECT_EQ(VectorUtil::midPoint(a, b), Point(2.5, 4, 2));
  EXPECT_EQ(VectorUtil::crossProduct(Point(1, 0, 0), Point(0, 1, 0)), Point(0, 0, 1));
  EXPECT_EQ(VectorUtil::createVector(a, b), Point(3, 4, 0));
  EXPECT_EQ(VectorUtil::pointAlongVectorFromStart(Point(3, 4, 0), 10), Point(6, 8, 0));
  EXPECT_TRUE(
      pointNear(VectorUtil::pointAlongVectorFromEnd(Point(3, 4, 0), 1), Point(2.4, 3.2, 0)));

  Point p(0, 0, -2);
  VectorUtil::normalize(p);
  EXPECT_EQ(p, Point(0, 0, -1));

  EXPECT_EQ(VectorUtil::computeNormal(Point(2, 0, 0), Point(0, 3, 0)), Point(0, 0, 1));
  // (bottomLeft - bottomRight) × (bottomLeft - topLeft) = (-1, 0, 0) × (0, -1, 0).
  EXPECT_EQ(VectorUtil::computeNormal(unitSquare()), Point(0, 0, 1));
}

TEST(VectorUtil, ZeroLengthsGiveNonFiniteResults) {
  Point zero;
  VectorUtil::normalize(zero);
  EXPECT_FALSE(FloatingPointUtil::IsValidFloatingPoint(zero.x()));
  Point const along = VectorUtil::pointAlongVectorFromStart(Point(), 1);
  EXPECT_FALSE(FloatingPointUtil::IsValidFloatingPoint(along.y()));
  Point const normal = VectorUtil::computeNormal(Point(1, 0, 0), Point(2, 0, 0));
  EXPECT_FALSE(FloatingPointUtil::IsValidFloatingPoint(normal.z()));
}

TEST(VectorUtil, QuadContainsPoint) {
  struct Case {
    Point point;
    bool inside;
  };
  Case const cases[] = {
      {Point(0.5, 0.5, 0), true},      // the middle
      {Point(0.5, 0.5, 9), true},      // z plays no part
      {Point(0.999, 0.001, 0), true},  // near a corner
      {Point(2, 0.5, 0), false},       // right of it
      {Point(-0.5, 0.5, 0), false},    // left of it
      {Point(0.5, 1, 0), false},       // on the edge topLeft-topRight
      {Point(1, 0.5, 0), false},       // on the edge topRight-bottomRight
      {Point(0, 0.5, 0), true},        // on the first edge, judged by the other three
  };
  for (Case const& c : cases) {
    EXPECT_EQ(VectorUtil::quadContainsPoint(unitSquare(), c.point), c.inside) << c.point;
  }

  // The winding does not matter: the same square walked the other way round.
  Quad const reversed(Point(1, 0, 0), Point(1, 1, 0), Point(0, 1, 0), Point(0, 0, 0));
  EXPECT_TRUE(VectorUtil::quadContainsPoint(reversed, Point(0.5, 0.5, 0)));
  EXPECT_FALSE(VectorUtil::quadContainsPoint(reversed, Point(1.5, 0.5, 0)));
}

TEST(VectorUtil, SegmentsIntersect) {
  struct Case {
    Point p1, p2, p3, p4;
    bool crossing;
  };
  Case const cases[] = {
      {Point(0, 0, 0), Point(2, 2, 0), Point(0, 2, 0), Point(2, 0, 0), true},
      {Point(0, 0, 0), Point(1, 1, 0), Point(2, 2, 0), Point(3, 3, 0), false},  // collinear
      {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0), Point(1, 1, 0), false},  // parallel
      {Point(0, 0, 0), Point(1, 1, 0), Point(3, 0, 0), Point(3, 5, 0), false},  // apart
      {Point(0, 0, 0), Point(2, 0, 0), Point(1, -1, 0), Point(1, 1, 0), true},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(VectorUtil::linesIntersect2D(c.p1, c.p2, c.p3, c.p4), c.crossing)
        << c.p1 << c.p2 << " against " << c.p3 << c.p4;
  }

  EXPECT_TRUE(VectorUtil::lineIntersectsQuad2D(Point(0.5, 0.5, 0), Point(3, 0.5, 0), unitSquare()));
  EXPECT_FALSE(
      VectorUtil::lineIntersectsQuad2D(Point(0.2, 0.2, 0), Point(0.8, 0.8, 0), unitSquare()));
  EXPECT_FALSE(VectorUtil::lineIntersectsQuad2D(Point(2, 0, 0), Point(2, 5, 0), unitSquare()));
}

TEST(VectorUtil, QuadsIntersect) {
  Quad const big(Rect<double>(-10, -10, 20, 20));
  Quad const small(Rect<double>(-1, -1, 2, 2));
  Quad const crossing(Rect<double>(0.5, -5, 0.25, 10));  // a bar through the small square
  Quad const overlapping(Rect<double>(0.5, 0.5, 5, 5));
  Quad const apart(Rect<double>(30, 30, 1, 1));
  Quad const diamond(Point(0, -12, 0), Point(-12, 0, 0), Point(0, 12, 0), Point(12, 0, 0));

  // Wholly inside: no edges cross, but a corner lies inside.
  EXPECT_TRUE(VectorUtil::quadsIntersect2D(small, big));
  EXPECT_TRUE(VectorUtil::quadsIntersect2D(big, small));
  EXPECT_TRUE(VectorUtil::quadInsideOfQuad(small, big));
  EXPECT_FALSE(VectorUtil::quadInsideOfQuad(big, small));

  // Edges cross, with no corner of either inside the other.
  EXPECT_FALSE(VectorUtil::quadInsideOfQuad(crossing, small));
  EXPECT_FALSE(VectorUtil::quadInsideOfQuad(small, crossing));
  EXPECT_TRUE(VectorUtil::quadsIntersect2D(crossing, small));

  EXPECT_TRUE(VectorUtil::quadsIntersect2D(overlapping, small));
  EXPECT_TRUE(VectorUtil::quadsIntersect2D(diamond, big));
  EXPECT_FALSE(VectorUtil::quadsIntersect2D(apart, small));
  EXPECT_FALSE(VectorUtil::quadsIntersect2D(small, apart));
}

TEST(VectorUtil, RayMeetsThePlaneOfAQuad) {
  Quad const floor(Rect<double>(-1, -1, 2, 2));
  EXPECT_EQ(VectorUtil::intersectionOfRayWithPlane(Point(0, 0, 5), Point(0, 0, -1), floor),
            Point(0, 0, 0));
  // The plane is unbounded and t may be negative: the line is met behind the origin too.
  EXPECT_TRUE(
      pointNear(VectorUtil::intersectionOfRayWithPlane(Point(3, 1, 2), Point(1, 1, 1), floor),
                Point(1, -1, 0)));

  // A tilted quad: the plane x + z = 2.
  Quad const tilted(Point(2, 0, 0), Point(2, 1, 0), Point(1, 1, 1), Point(1, 0, 1));
  EXPECT_TRUE(
      pointNear(VectorUtil::intersectionOfRayWithPlane(Point(0, 0.5, 0), Point(1, 0, 0), tilted),
                Point(2, 0.5, 0)));

  Point const parallel =
      VectorUtil::intersectionOfRayWithPlane(Point(0, 0, 5), Point(1, 0, 0), floor);
  EXPECT_FALSE(FloatingPointUtil::IsFiniteNumber(parallel.x()));
}

}  // namespace
}  // namespace Orvanta
