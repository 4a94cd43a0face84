#include "orvanta/foundation/Ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/parameters/GeometryNear.h"

namespace Orvanta {
namespace {

using testing::rectNear;

TEST(Ellipse, PointsAtAngles) {
  Ellipse const e(0, 0, 2, 1);
  EXPECT_DOUBLE_EQ(e.xAtAngle(0), 2);
  EXPECT_DOUBLE_EQ(e.yAtAngle(0), 0);
  EXPECT_NEAR(e.xAtAngle(std::numbers::pi / 2), 0, 1e-15);
  EXPECT_DOUBLE_EQ(e.yAtAngle(std::numbers::pi / 2), 1);
  EXPECT_DOUBLE_EQ(e.xAtAngle(std::numbers::pi), -2);

  // Every point found lies on the ellipse (x/2)² + y² = 1, here shifted to centre (10, -5).
  Ellipse const shifted(10, -5, 2, 1);
  for (double angle : {0.3, 1.0, 2.5, 4.0, -1.2}) {
    double const x = (shifted.xAtAngle(angle) - 10) / 2;
    double const y = shifted.yAtAngle(angle) + 5;
    EXPECT_NEAR(x * x + y * y, 1, 1e-12) << angle;
  }
}

TEST(Ellipse, BoundingAndInscribedRectangles) {
  Ellipse const e(0, 0, 2, 1);
  EXPECT_EQ(e.boundingRect(1), Rect<double>(-2, -1, 4, 2));
  EXPECT_EQ(Ellipse(10, 20, 4, 2).boundingRect(0.5), Rect<double>(8, 19, 4, 2));

  // The inscribed rectangle starts at the upper-left corner, so its height is negative.
  double const root2 = std::numbers::sqrt2;
  EXPECT_TRUE(rectNear(e.inscribedRect(), Rect<double>(-root2, root2 / 2, 2 * root2, -root2)));
}

}  // namespace
}  // namespace Orvanta
