/*
 * Tests a three-dimensional point of doubles: arithmetic, exact comparison, lengths and the text
 * form. Most expectations use exact equality, so the inputs are chosen to give results that
 * doubles represent exactly or round the same way on both sides.
 */
#include "orvanta/foundation/Point.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "orvanta/foundation/FloatingPointUtil.h"
#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::readInto;
using testing::textOf;

TEST(Point, ConstructionAndComponentWiseArithmetic) {
  EXPECT_EQ(Point(), Point(0, 0, 0));
  std::array<double, 3> const xyz = {1, -2, 3.5};
  EXPECT_EQ(Point(xyz), Point(1, -2, 3.5));

  Point const a(1, 2, 3);
  Point const b(4, -5, 0.5);
  EXPECT_EQ(-a, Point(-1, -2, -3));
  EXPECT_EQ(a + b, Point(5, -3, 3.5));
  EXPECT_EQ(a - b, Point(-3, 7, 2.5));
  EXPECT_EQ(a * 2, Point(2, 4, 6));
  EXPECT_EQ(a / 2, Point(0.5, 1, 1.5));
  // Between two points the star is the dot product, here -4.5, not a component-wise product.
  EXPECT_EQ(a * b, 4 - 10 + 1.5);
  EXPECT_EQ(a.crossProduct(b), Point(2 * 0.5 - 3 * -5, 3 * 4 - 1 * 0.5, 1 * -5 - 2 * 4));

  Point p = a;
  // Compound assignment must return the object itself, not a copy, so that calls can be chained.
  EXPECT_EQ(&(p += b), &p);
  EXPECT_EQ(p, a + b);
  p -= b;
  EXPECT_EQ(p, a);
  p *= 4;
  EXPECT_EQ(p, Point(4, 8, 12));
  p /= 8;
  EXPECT_EQ(p, Point(0.5, 1, 1.5));

  p.setX(7);
  p.setY(8);
  p.setZ(9);
  EXPECT_EQ(p, Point(7, 8, 9));
}

TEST(Point, ComparisonIsExact) {
  double const nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Point(0, 0, 0), Point(-0.0, -0.0, -0.0));
  // Neighbouring doubles near 3 lie about 4.4e-16 apart, so adding 1e-15 does change the value.
  EXPECT_NE(Point(1, 2, 3), Point(1, 2, 3 + 1e-15));
  Point const withNan(nan, 0, 0);
  EXPECT_NE(withNan, withNan);
}

TEST(Point, LengthsDistancesAndNormalising) {
  Point const p(2, 3, 6);
  EXPECT_EQ(p.lengthSquared(), 49);
  EXPECT_EQ(p.length(), 7);
  EXPECT_EQ(Point(1, 1, 1).distance(Point(3, 4, 7)), 7);
  EXPECT_EQ(Point(1, 1, 1).distanceSquared(Point(3, 4, 7)), 49);

  Point q(0, 3, 4);
  EXPECT_EQ(&q.normalize(), &q);
  // Equality is exact, so this depends on dividing each coordinate by the length: 3 / 5 gives the
  // double 0.6, while 3 times a rounded 0.2 does not.
  EXPECT_EQ(q, Point(0, 0.6, 0.8));
  EXPECT_EQ(Point(0, -5, 0).normalized(), Point(0, -1, 0));

  // A zero vector has no direction: its coordinates become NaN, and nothing throws.
  Point const zero = Point().normalized();
  EXPECT_FALSE(FloatingPointUtil::IsNumber(zero.x()));
}

TEST(Point, TextFormAndReader) {
  EXPECT_EQ(textOf(Point(1.5, 0, -2)), "(1.5,0,-2)");

  Point p;
  EXPECT_TRUE(readInto("(1.5,0,-2)", p));
  EXPECT_EQ(p, Point(1.5, 0, -2));
  EXPECT_TRUE(readInto("< 4 ; 5 ; 6 >", p));
  EXPECT_EQ(p, Point(4, 5, 6));

  EXPECT_TRUE(readInto("(9,oops,9)", p).fail());
  // Coordinates are stored as they are read: x is already 9 when y fails, and y and z keep 5 and 6
  // from the previous read.
  EXPECT_EQ(p, Point(9, 5, 6));
}

}  // namespace
}  // namespace Orvanta
