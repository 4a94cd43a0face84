/*
 * Checks the 4x4 matrix against results worked out by hand: element access, arithmetic, products
 * with points and quads, inversion, factorisation, the static constructors and the text forms.
 * Expected matrices are written row by row through one helper and mostly compared exactly, which
 * works because their values are small integers or binary fractions; results that go through
 * trigonometry or square roots are compared within a tolerance. Points are column vectors with an
 * implied w of 1, so in a product the right-hand matrix acts first. Bad indices throw, while
 * division by zero is let through and shows as infinities or NaN in the result.
 */
#include "orvanta/foundation/TransformMatrix.h"

#include <gtest/gtest.h>

#include <array>
#include <iomanip>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>

#include "orvanta/foundation/FloatingPointUtil.h"
#include "orvanta/foundation/IndexException.h"
#include "support/parameters/GeometryNear.h"
#include "support/text/ScopedGroupingLocale.h"
#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::matrixNear;
using testing::pointNear;
using testing::readInto;
using testing::textOf;

// Takes the elements in reading order: values[4 * r + c] becomes element (r, c), so a translation
// has its offsets at positions 3, 7 and 11.
TransformMatrix rows(std::array<double, 16> const& values) {
  return TransformMatrix(values);
}

// One finite element is enough to make this false, so it tells a wholly unusable inverse from one
// that is only partly spoiled.
bool allNonFinite(TransformMatrix const& m) {
  for (unsigned r = 0; r < 4; ++r) {
    for (unsigned c = 0; c < 4; ++c) {
      if (FloatingPointUtil::IsValidFloatingPoint(m(r, c))) {
        return false;
      }
    }
  }
  return true;
}

TEST(TransformMatrix, ElementsAreStoredRowByRow) {
  TransformMatrix const identity;
  EXPECT_EQ(identity, rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

  TransformMatrix m = rows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  EXPECT_EQ(m.at(0, 3), 3);
  EXPECT_EQ(m(3, 0), 12);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(m.data()[i], i);
  }
  // Rows and columns are handed out as points, so the fourth element is left out: row 1 is 4, 5,
  // 6, 7 here and the 7 is dropped.
  EXPECT_EQ(m.row(1), Point(4, 5, 6));
  EXPECT_EQ(m.column(3), Point(3, 7, 11));

  m.at(3, 3) = -1;
  m(2, 1) = -2;
  // The order of these two calls matters: both cover element (0, 2), which is first 22 and then
  // 30. Neither touches a fourth element, so the 3 at (0, 3) and the 14 at (3, 2) survive.
  m.setRow(0, Point(20, 21, 22));
  m.setColumn(2, Point(30, 31, 32));
  EXPECT_EQ(m, rows({20, 21, 30, 3, 4, 5, 31, 7, 8, -2, 32, 11, 12, 13, 14, -1}));
}

TEST(TransformMatrix, IndicesOutsideTheMatrixThrow) {
  TransformMatrix m;
  TransformMatrix const& constant = m;
  EXPECT_THROW(m.at(4, 0), IndexException);
  EXPECT_THROW(constant.at(0, 4), IndexException);
  EXPECT_THROW(m(0, 7), IndexException);
  EXPECT_THROW(constant(9, 0), IndexException);
  EXPECT_THROW(m.row(-1), IndexException);
  EXPECT_THROW(m.setRow(4, Point()), IndexException);
  EXPECT_THROW(m.column(4), IndexException);
  EXPECT_THROW(m.setColumn(-1, Point()), IndexException);
  EXPECT_THROW(m.rowOpMultiply(4, 2), IndexException);
  EXPECT_THROW(m.rowOpAddRow(0, 4, 2), IndexException);
  EXPECT_THROW(m.rowOpAddRow(-1, 0, 2), IndexException);
  EXPECT_THROW(m.rowOpSwapRow(0, -1), IndexException);
  // The mutators must check every index before they write: after all the refused calls, including
  // the one with a valid target row and a bad source row, the matrix is still the identity.
  EXPECT_EQ(m, TransformMatrix());
  try {
    m.at(1, 5);
    FAIL() << "no exception";
  } catch (IndexException const& e) {
    // The message names the index that is out of range, here the column 5, and not the valid row
    // 1.
    EXPECT_STREQ(e.what(), "Invalid index:5");
  }
}

TEST(TransformMatrix, ElementWiseArithmeticAndComparison) {
  TransformMatrix const a = TransformMatrix::translate(1, 2, 3);
  TransformMatrix const b = TransformMatrix::scale(2, 2, 2);
  // The sum covers all sixteen elements, so (3, 3) becomes 1 + 1 = 2 and the result is no longer
  // an affine transform.
  EXPECT_EQ(a + b, rows({3, 0, 0, 1, 0, 3, 0, 2, 0, 0, 3, 3, 0, 0, 0, 2}));
  EXPECT_EQ(a * 0.5, rows({0.5, 0, 0, 0.5, 0, 0.5, 0, 1, 0, 0, 0.5, 1.5, 0, 0, 0, 0.5}));

  TransformMatrix m = a;
  m += b;
  m -= a;
  EXPECT_EQ(m, b);
  m *= 3.0;
  // Multiplying by 3 also scales (3, 3) to 3, whereas scale(6, 6, 6) keeps a 1 there; the added
  // matrix supplies the missing 2.
  EXPECT_EQ(
      m, TransformMatrix::scale(6, 6, 6) + rows({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));

  TransformMatrix withNan;
  withNan(1, 2) = std::numeric_limits<double>::quiet_NaN();
  // Comparison goes by floating-point value and not by bytes: a matrix holding a NaN differs even
  // from itself, and -0.0 equals 0.0.
  EXPECT_NE(withNan, withNan);
  TransformMatrix negativeZero;
  negativeZero(0, 1) = -0.0;
  EXPECT_EQ(negativeZero, TransformMatrix());
}

TEST(TransformMatrix, ProductsComposeRightToLeft) {
  TransformMatrix const a = TransformMatrix::translate(1, 0, 0);
  TransformMatrix const b = TransformMatrix::scale(2, 2, 2);
  Point const p(1, 0, 0);

  EXPECT_EQ((a * b) * p, Point(3, 0, 0));  // scale first, then translate
  // Here the translation acts first: 1 moves to 2 and is then doubled to 4.
  EXPECT_EQ((b * a) * p, Point(4, 0, 0));

  TransformMatrix appended = a;
  appended.append(b);
  EXPECT_EQ(appended, a * b);
  TransformMatrix multiplied = a;
  multiplied *= b;
  EXPECT_EQ(multiplied, a * b);
  TransformMatrix prepended = a;
  // Prepending puts the argument on the left, giving b * a, the opposite of append and *=; the
  // point lands on 4 as in the second product above.
  prepended.prepend(b);
  EXPECT_EQ(prepended * p, Point(4, 0, 0));

  TransformMatrix const m = rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  TransformMatrix const n = rows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1});
  // Neither factor is symmetric, so swapped operands or swapped indices would show. Element (0, 0)
  // is (1, 2, 3, 4) · (0, 1, 0, 1) = 2 + 4 = 6.
  EXPECT_EQ(m * n, rows({6, 1, 6, 4, 14, 5, 14, 8, 22, 9, 22, 12, 30, 13, 30, 16}));
}

TEST(TransformMatrix, PointsAreDividedByW) {
  EXPECT_EQ(TransformMatrix::translate(1, 2, 3) * Point(0, 0, 0), Point(1, 2, 3));
  // The tolerance is needed because pi / 2 is rounded as a double, so its cosine is a tiny number
  // rather than 0.
  EXPECT_TRUE(pointNear(TransformMatrix::rotateAroundZ(std::numbers::pi / 2) * Point(1, 0, 0),
                        Point(0, 1, 0), 1e-15));

  // w = 2 + z.
  TransformMatrix const homogeneous = rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 2});
  // With z = 2, w is 4, and all three coordinates are divided by it: 4/4, 6/4 and 2/4.
  EXPECT_EQ(homogeneous * Point(4, 6, 2), Point(1, 1.5, 0.5));

  // w = 0 is not tested for: the coordinates become infinite or NaN.
  Point const atInfinity = homogeneous * Point(1, 0, -2);
  // At z = -2 the divisor is 0, so the three coordinates become 1/0, 0/0 and -2/0 in turn.
  EXPECT_EQ(atInfinity.x(), std::numeric_limits<double>::infinity());
  EXPECT_FALSE(FloatingPointUtil::IsNumber(atInfinity.y()));
  EXPECT_EQ(atInfinity.z(), -std::numeric_limits<double>::infinity());

  // The rectangle is given as x, y, width and height, with y growing towards the top; each corner
  // is transformed and keeps its role in the quad.
  Quad const q = TransformMatrix::translate(10, 0, 0) * Quad(Rect<double>(0, 0, 1, 2));
  EXPECT_EQ(q.bottomLeft(), Point(10, 0, 0));
  EXPECT_EQ(q.topLeft(), Point(10, 2, 0));
  EXPECT_EQ(q.topRight(), Point(11, 2, 0));
  EXPECT_EQ(q.bottomRight(), Point(11, 0, 0));
}

TEST(TransformMatrix, DeterminantAndInverseAgainstHandComputedMatrices) {
  struct Case {
    char const* name;
    TransformMatrix m;
    double determinant;
    TransformMatrix inverse;
  };
  // Two of the cases by hand: the mixed block has determinant 1 * 4 - 2 * 3 = -2, and (4, -2; -3,
  // 1) divided by -2 gives (-2, 1; 1.5, -0.5). In "scale and move", x' = 2x + 4 turns into x =
  // 0.5x' - 2. The divisors are powers of two, so the inverses have exact values.
  Case const cases[] = {
      {"identity", TransformMatrix(), 1, TransformMatrix()},
      {"scale", TransformMatrix::scale(2, 4, 8), 64, TransformMatrix::scale(0.5, 0.25, 0.125)},
      {"translate", TransformMatrix::translate(1, 2, 3), 1, TransformMatrix::translate(-1, -2, -3)},
      {"quarter turn", rows({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 1,
       rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
      {"scale and move", rows({2, 0, 0, 4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 2,
       rows({0.5, 0, 0, -2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
      {"w = z + 1", rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1}), 1,
       rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1})},
      {"mixed block", rows({1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), -2,
       rows({-2, 1, 0, 0, 1.5, -0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
      {"row swap", rows({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}), -1,
       rows({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1})},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(c.m.determinant(), c.determinant) << c.name;
    // Exact comparison still accepts a -0.0 where the table has 0, so the sign of a zero in the
    // inverse does not matter.
    EXPECT_EQ(c.m.inverse(), c.inverse) << c.name;
    EXPECT_EQ(c.m * c.m.inverse(), TransformMatrix()) << c.name;
  }
}

TEST(TransformMatrix, SingularMatricesGiveNonFiniteInverses) {
  TransformMatrix zeroRow;
  zeroRow.setRow(1, Point());
  // setRow writes only the first three elements, so the fourth is cleared separately to make the
  // whole row zero.
  zeroRow(1, 3) = 0;
  EXPECT_EQ(zeroRow.determinant(), 0);
  // Inverting a singular matrix throws nothing. A caller has to look at the determinant or at the
  // result, in which no finite element is left.
  EXPECT_TRUE(allNonFinite(zeroRow.inverse()));

  TransformMatrix const flat = TransformMatrix::scale(1, 1, 0);
  EXPECT_EQ(flat.determinant(), 0);
  EXPECT_TRUE(allNonFinite(flat.inverse()));
}

TEST(TransformMatrix, TransposeAndRowOperations) {
  TransformMatrix m = rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  TransformMatrix const t = rows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16});
  EXPECT_EQ(m.transposed(), t);
  // Transposing twice must give the start back, and m itself must still be unchanged, since the
  // row operations below build on its values.
  EXPECT_EQ(m.transposed().transpose(), m);

  m.rowOpMultiply(0, 2);
  EXPECT_EQ(m.row(0), Point(2, 4, 6));
  // Unlike row and setRow, the row operations work on all four elements: the 4 in the last column
  // is doubled too.
  EXPECT_EQ(m(0, 3), 8);
  // The target row comes first, then the source row and its factor: row 3 becomes (13, 14, 15, 16)
  // - (5, 6, 7, 8), which is 8 throughout.
  m.rowOpAddRow(3, 1, -1);
  EXPECT_EQ(m, rows({2, 4, 6, 8, 5, 6, 7, 8, 9, 10, 11, 12, 8, 8, 8, 8}));
  m.rowOpSwapRow(0, 3);
  EXPECT_EQ(m, rows({8, 8, 8, 8, 5, 6, 7, 8, 9, 10, 11, 12, 2, 4, 6, 8}));
}

TEST(TransformMatrix, NormalizeColumnVectorsTurnsColumnsBackIntoPoints) {
  std::array<Point, 4> const corners = {Point(0, 0, 0), Point(0, 2, 1), Point(4, 2, -1),
                                        Point(4, 0, 3)};
  // Scales by 2 in x, y and z and doubles w: the points come back unchanged.
  TransformMatrix const doubled = TransformMatrix::scale(2, 2, 2) * 1.0 +
                                  rows({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  TransformMatrix columns = doubled * TransformMatrix::quad(corners);
  // The quad matrix holds one corner per column with a 1 in row 3, so after the product row 3
  // holds each corner's w, now 2.
  EXPECT_EQ(columns.row(3), Point(2, 2, 2));
  // Each column is divided by its own row 3 element: the corner (4, 2, -1) stands as (8, 4, -2, 2)
  // and returns to (4, 2, -1, 1).
  columns.normalizeColumnVectors();
  EXPECT_EQ(columns, TransformMatrix::quad(corners));

  // A zero in row 3 gives 0/0 there.
  TransformMatrix flat = TransformMatrix::quad(corners);
  flat(3, 1) = 0;
  flat.normalizeColumnVectors();
  EXPECT_FALSE(FloatingPointUtil::IsNumber(flat(3, 1)));
  // The damage stays in the column with the zero; column 0 is divided by its own 1.
  EXPECT_EQ(flat(3, 0), 1);
}

TEST(TransformMatrix, LuDecompositionWithoutPivoting) {
  TransformMatrix const lower = rows({1, 0, 0, 0, 2, 1, 0, 0, -1, 0.5, 1, 0, 0.5, 0.25, -1, 1});
  TransformMatrix const upper = rows({2, 1, 0, 4, 0, 4, 2, 0, 0, 0, 8, 1, 0, 0, 0, 2});
  TransformMatrix const m = rows({2, 1, 0, 4, 4, 6, 2, 8, -2, 1, 9, -3, 1, 1.5, -7.5, 3});
  // Checks the hand-written factors against their product first, so that a slip in them is not
  // taken for a failure of the decomposition.
  ASSERT_EQ(lower * upper, m);

  TransformMatrix l;
  TransformMatrix u;
  // The lower factor has ones on its diagonal and holds the elimination multipliers: 4 / 2 = 2 for
  // row 1, and (4, 6, 2, 8) - 2 * (2, 1, 0, 4) leaves (0, 4, 2, 0) in the upper factor.
  m.luDecomposition(l, u);
  EXPECT_EQ(l, lower);
  EXPECT_EQ(u, upper);

  // A zero pivot leaves its column as it was.
  TransformMatrix const swap = rows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // Both outputs still hold the previous factors, so this also shows that they are overwritten in
  // full.
  swap.luDecomposition(l, u);
  EXPECT_EQ(l, rows({1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(u, swap);
}

TEST(TransformMatrix, StaticConstructors) {
  EXPECT_EQ(TransformMatrix::scale(Point(2, 3, 4)), TransformMatrix::scale(2, 3, 4));
  EXPECT_EQ(TransformMatrix::scale(2, 3, 4),
            rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}));
  EXPECT_EQ(TransformMatrix::translate(Point(5, 6, 7)),
            rows({1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1}));
  // The arguments are the shares of y in x, z in x and z in y: the point (1, 1, 1) would go to
  // (1.75, 3, 1).
  EXPECT_EQ(TransformMatrix::shear(0.5, 0.25, 2),
            rows({1, 0.5, 0.25, 0, 0, 1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

  // Quarter turns, counter-clockwise about each axis.
  EXPECT_TRUE(pointNear(TransformMatrix::rotateAroundX(std::numbers::pi / 2) * Point(0, 1, 0),
                        Point(0, 0, 1), 1e-15));
  EXPECT_TRUE(pointNear(TransformMatrix::rotateAroundY(std::numbers::pi / 2) * Point(0, 0, 1),
                        Point(1, 0, 0), 1e-15));
  EXPECT_TRUE(pointNear(TransformMatrix::rotateAroundZ(std::numbers::pi / 2) * Point(0, 1, 0),
                        Point(-1, 0, 0), 1e-15));

  std::array<Point, 4> const corners = {Point(1, 2, 3), Point(4, 5, 6), Point(7, 8, 9),
                                        Point(10, 11, 12)};
  EXPECT_EQ(TransformMatrix::quad(corners),
            rows({1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12, 1, 1, 1, 1}));
}

TEST(TransformMatrix, ProjectionsAgainstHandComputedMatrices) {
  // Seen from (2, 0, 4) onto the plane z = 0: k = 4.
  TransformMatrix const onto = TransformMatrix::perspectiveProjection(Point(2, 0, 4), 0);
  // k is the eye's height above the plane. Column 2 holds -2/4 = -0.5 for x and -1/4 = -0.25 for
  // w; the eye's y is 0 and adds nothing.
  EXPECT_EQ(onto, rows({1, 0, -0.5, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.25, 1}));
  EXPECT_EQ(onto * Point(3, 1, 0), Point(3, 1, 0));   // the plane stays in place
  // x is -0.5 * 2 = -1 and w is 1 - 0.25 * 2 = 0.5, which gives -2. z is divided as well and comes
  // out as 4, so only x and y are the position on the plane.
  EXPECT_EQ(onto * Point(0, 0, 2), Point(-2, 0, 4));  // the ray from the eye meets z = 0 at -2

  TransformMatrix const plane = TransformMatrix::perspectiveProjection(Point(1, 2, 10), 2);
  EXPECT_TRUE(pointNear(plane * Point(5, -3, 2), Point(5, -3, 2)));

  // fovY = π/2 gives f = 1; aspect 2, near 1, far 3.
  EXPECT_TRUE(matrixNear(TransformMatrix::perspectiveProjection(std::numbers::pi / 2, 2, 1, 3),
                         rows({0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0})));
  // This one is laid out for row vectors: (0, 0, z, 1) times the matrix gives depth 1.5z - 1.5 and
  // w = z, so near 1 maps to 0 and far 3 maps to 3/3 = 1.
  EXPECT_TRUE(matrixNear(TransformMatrix::perspectiveProjectionLH(std::numbers::pi / 2, 2, 1, 3),
                         rows({0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.5, 1, 0, 0, -1.5, 0})));

  // The right-handed projection maps the near plane to depth -1 and the far plane to +1.
  TransformMatrix const rh = TransformMatrix::perspectiveProjection(std::numbers::pi / 2, 2, 1, 3);
  // At z = -1 the depth is 2 - 3 = -1 over w = 1; at z = -3 it is 6 - 3 = 3 over w = 3.
  EXPECT_NEAR((rh * Point(0, 0, -1)).z(), -1, 1e-15);
  EXPECT_NEAR((rh * Point(0, 0, -3)).z(), 1, 1e-15);
  // A point in the eye's plane has w = 0.
  EXPECT_FALSE(FloatingPointUtil::IsFiniteNumber((rh * Point(1, 1, 0)).x()));
}

TEST(TransformMatrix, LookAtAgainstHandComputedMatrices) {
  // The sine of 45°. In the slanted case the view (0, 0, -1) crossed with the unit up vector (0,
  // h, h) gives (h, 0, 0), so the first two axes have length h instead of 1.
  double const h = std::numbers::sqrt2 / 2;
  struct Case {
    char const* name;
    TransformMatrix actual;
    TransformMatrix expected;
  };
  Case const cases[] = {
      // Looking down -z from (1, 2, 3): the rotation is the identity and the translation -eye.
      {"down -z", TransformMatrix::cameraLookAt(Point(1, 2, 3), Point(1, 2, 0), Point(0, 2, 0)),
       rows({1, 0, 0, -1, 0, 1, 0, -2, 0, 0, 1, -3, 0, 0, 0, 1})},
      // An up vector at 45° to the view: s = f × up is not normalised again, and the
      // translation column stays -eye.
      {"slanted up", TransformMatrix::cameraLookAt(Point(4, 5, 6), Point(4, 5, 5), Point(0, 1, 1)),
       rows({h, 0, 0, -4, 0, h, 0, -5, 0, 0, 1, -6, 0, 0, 0, 1})},
      // Looking along +x: the view turns a quarter about y.
      {"along +x", TransformMatrix::cameraLookAt(Point(0, 0, 0), Point(5, 0, 0), Point(0, 1, 0)),
       rows({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1})},
      // Left-handed, laid out for row vectors: the axes are columns and the translation is the
      // last row, -(axis · eye).
      {"LH along +z",
       TransformMatrix::cameraLookAtLH(Point(1, 2, 3), Point(1, 2, 4), Point(0, 1, 0)),
       rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1})},
      {"LH along +x",
       TransformMatrix::cameraLookAtLH(Point(0, 0, 2), Point(1, 0, 2), Point(0, 1, 0)),
       rows({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 2, 0, 0, 1})},
  };
  for (Case const& c : cases) {
    EXPECT_TRUE(matrixNear(c.actual, c.expected, 1e-15)) << c.name;
  }

  // Looking straight along the up vector leaves no sideways axis: the matrix is not finite.
  TransformMatrix const degenerate =
      TransformMatrix::cameraLookAtLH(Point(), Point(0, 1, 0), Point(0, 1, 0));
  // Element (0, 0) belongs to the sideways axis. Up and view are parallel here, so their cross
  // product is zero and scaling it to unit length divides 0 by 0.
  EXPECT_FALSE(FloatingPointUtil::IsValidFloatingPoint(degenerate(0, 0)));
}

TEST(TransformMatrix, TextFormRoundTrips) {
  EXPECT_EQ(textOf(TransformMatrix()), "{{1,0,0,0},{0,1,0,0},{0,0,1,0},{0,0,0,1}}");
  // Starts from a different matrix, so a read that stored nothing would not pass as the identity.
  TransformMatrix read = TransformMatrix::scale(5, 5, 5);
  EXPECT_TRUE(readInto("{{1,0,0,0},{0,1,0,0},{0,0,1,0},{0,0,0,1}}", read));
  EXPECT_EQ(read, TransformMatrix());

  TransformMatrix const m = rows({0.5, -2.25, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -16});
  EXPECT_EQ(textOf(m), "{{0.5,-2.25,3,4},{5,6,7,8},{9,10,11,12},{13,14,15,-16}}");
  // Reading is more lenient than writing: square brackets, semicolons and spaces are accepted too.
  EXPECT_TRUE(readInto("[ [0.5;-2.25;3;4]; [5;6;7;8]; [9;10;11;12]; [13;14;15;-16] ]", read));
  EXPECT_EQ(read, m);

  // Elements that could not be read keep their old values.
  read = TransformMatrix();
  EXPECT_TRUE(readInto("{{7,8,x", read).fail());
  // Elements are stored as they are read, so a failed read leaves a mix of new and old values;
  // callers must check the stream before using the matrix.
  EXPECT_EQ(read, rows({7, 8, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

  // The stream's own number format applies.
  std::ostringstream out;
  out << std::setprecision(3) << TransformMatrix::translate(1.23456, 0, 0);
  EXPECT_EQ(out.str(), "{{1,0,0,1.23},{0,1,0,0},{0,0,1,0},{0,0,0,1}}");
}

TEST(TransformMatrix, DescriptionListsRowsInTheClassicLocale) {
  EXPECT_EQ(TransformMatrix().description(),
            "{\n{1, 0, 0, 0},\n{0, 1, 0, 0},\n{0, 0, 1, 0},\n{0, 0, 0, 1}\n}");

  testing::ScopedGroupingLocale grouping;
  // The locale would group the digits of 1234.5, and the description must not follow it. A million
  // appears as -1e+06 because it needs seven digits and the default precision is six.
  EXPECT_EQ(TransformMatrix::translate(1234.5, -1e6, 0.25).description(),
            "{\n{1, 0, 0, 1234.5},\n{0, 1, 0, -1e+06},\n{0, 0, 1, 0.25},\n{0, 0, 0, 1}\n}");
}

}  // namespace
}  // namespace Orvanta
