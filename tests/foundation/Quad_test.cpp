/*
 * Tests a quadrilateral of four points that may be rotated or lie in space, built from a rectangle
 * or from its corners. Corners are numbered bottom left, top left, top right, bottom right, and
 * indexing and the text form follow that order, while glAt uses another. Bounds look at x and y
 * only and come back as a rectangle given by origin and size.
 */
#include "orvanta/foundation/Quad.h"

#include <gtest/gtest.h>

#include "orvanta/foundation/IndexException.h"
#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::textOf;

TEST(Quad, FromRectangleWithMidpointsAndBounds) {
  Quad const q(Rect<double>(0, 0, 4, 2));
  EXPECT_EQ(q.bottomLeft(), Point(0, 0, 0));
  EXPECT_EQ(q.topLeft(), Point(0, 2, 0));
  EXPECT_EQ(q.topRight(), Point(4, 2, 0));
  EXPECT_EQ(q.bottomRight(), Point(4, 0, 0));

  EXPECT_EQ(q.center(), Point(2, 1, 0));
  EXPECT_EQ(q.leftMid(), Point(0, 1, 0));
  EXPECT_EQ(q.topMid(), Point(2, 2, 0));
  EXPECT_EQ(q.rightMid(), Point(4, 1, 0));
  EXPECT_EQ(q.bottomMid(), Point(2, 0, 0));
  EXPECT_EQ(q.boundingRect(), Rect<double>(0, 0, 4, 2));
  EXPECT_EQ(q.boundingRectInt(), Rect<int>(0, 0, 4, 2));
}

TEST(Quad, BoundsOfARotatedQuad) {
  Quad const diamond(Point(0, -1, 5), Point(-2, 0, 0), Point(0, 3, 0), Point(1.5, 0, 0));
  EXPECT_EQ(diamond.minX(), -2);
  EXPECT_EQ(diamond.maxX(), 1.5);
  EXPECT_EQ(diamond.minY(), -1);
  EXPECT_EQ(diamond.maxY(), 3);
  // The last two numbers are width and height: x runs from -2 to 1.5 and y from -1 to 3, giving
  // 3.5 by 4.
  EXPECT_EQ(diamond.boundingRect(), Rect<double>(-2, -1, 3.5, 4));
  EXPECT_EQ(diamond.boundingRectInt(), Rect<int>(-2, -1, 4, 4));
}

TEST(Quad, IntegerBoundsRoundOutwards) {
  Quad const q(Point(0.5, 0.5, 0), Point(0.5, 2.2, 0), Point(3.1, 2.2, 0), Point(3.1, 0.5, 0));
  // The minimum is rounded down and the maximum up before the size is taken: x from 0.5 to 3.1
  // becomes 0 to 4, and y from 0.5 to 2.2 becomes 0 to 3.
  EXPECT_EQ(q.boundingRectInt(), Rect<int>(0, 0, 4, 3));
  Quad const negative(Point(-0.5, -1.5, 0), Point(-0.5, -0.2, 0), Point(1, -0.2, 0),
                      Point(1, -1.5, 0));
  // Rounding goes by floor and ceiling, not towards zero: -1.5 becomes -2 and -0.2 becomes 0, so
  // the height is 2.
  EXPECT_EQ(negative.boundingRectInt(), Rect<int>(-1, -2, 2, 2));
}

TEST(Quad, CenteredRectNegatesEveryCornerAndGlOrderWalksTheOutline) {
  Quad const q = Quad::centeredRect(4, 2);
  // A 4 by 2 rectangle around the origin would have its bottom left at (-2,-1); here each corner
  // has both signs flipped. Code that uses the corner names must allow for this.
  EXPECT_EQ(q.bottomLeft(), Point(2, 1, 0));
  EXPECT_EQ(q.topLeft(), Point(2, -1, 0));
  EXPECT_EQ(q.topRight(), Point(-2, -1, 0));
  EXPECT_EQ(q.bottomRight(), Point(-2, 1, 0));
  // The point serves as a size, so x is the width, y the height, and the z of 9 has no effect.
  EXPECT_EQ(Quad::centeredRect(Point(4, 2, 9)).topRight(), q.topRight());

  EXPECT_EQ(q.glAt(0), q.bottomLeft());
  // Drawing order goes round the outline the other way, so position 1 is the bottom right corner,
  // index 3 in the normal numbering.
  EXPECT_EQ(q.glAt(1), Point(-2, 1, 0));
  EXPECT_EQ(q.glAt(2), q.topRight());
  EXPECT_EQ(q.glAt(3), q.topLeft());
  // Out of range, glAt gives the origin, whereas the indexed accessors throw.
  EXPECT_EQ(q.glAt(7), Point());
  EXPECT_EQ(q.glAt(-1), Point());
}

TEST(Quad, IndexedAccessAndOffset) {
  Quad q(Rect<double>(0, 0, 1, 1));
  q[2] = Point(5, 5, 5);
  EXPECT_EQ(q.topRight(), Point(5, 5, 5));
  q.setAt(0, Point(-1, -1, 0));
  EXPECT_EQ(q.at(0), Point(-1, -1, 0));
  Quad const& constant = q;
  EXPECT_EQ(constant[3], Point(1, 0, 0));

  q.offset(Point(1, 2, 3));
  EXPECT_EQ(q.bottomLeft(), Point(0, 1, 3));
  EXPECT_EQ(q.topLeft(), Point(1, 3, 3));
  EXPECT_EQ(q.topRight(), Point(6, 7, 8));
  EXPECT_EQ(q.bottomRight(), Point(2, 2, 3));
}

TEST(Quad, IndicesOutsideTheCornersThrow) {
  Quad q;
  Quad const& constant = q;
  EXPECT_THROW(q[4], IndexException);
  EXPECT_THROW(constant[-1], IndexException);
  EXPECT_THROW(q.at(4), IndexException);
  EXPECT_THROW(q.setAt(-1, Point()), IndexException);
  try {
    q.setAt(4, Point());
    FAIL() << "no exception";
  } catch (IndexException const& e) {
    // The message carries the offending index with no space after the colon.
    EXPECT_STREQ(e.what(), "Invalid index:4");
  }
}

TEST(Quad, TextFormListsTheCornersInOrder) {
  EXPECT_EQ(textOf(Quad(Rect<double>(0, 0, 4, 2))), "(0,0,0) (0,2,0) (4,2,0) (4,0,0)");
}

}  // namespace
}  // namespace Orvanta
