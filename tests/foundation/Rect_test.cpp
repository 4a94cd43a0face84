/*
 * Checks a rectangle of four numbers: its accessors, equality, text form and blending. Blending,
 * meaning scaling by a double and adding, is confined at compile time to floating-point
 * components. Nothing is normalised or compared with a tolerance, so negative sizes are kept as
 * given.
 */
#include "orvanta/foundation/Rect.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::textOf;

// Only floating-point rectangles blend.
template <typename R>
concept Blends = requires(R r) {
  // Both operators must compile, so a type that could only be scaled or only be added would not
  // count.
  r * 0.5 + r;
};
static_assert(Blends<Rect<float>>);
static_assert(Blends<Rect<double>>);
static_assert(!Blends<Rect<int>>);

TEST(Rect, DefaultAndAccessors) {
  Rect<int> const none;
  EXPECT_EQ(none, Rect<int>(0, 0, 0, 0));

  Rect<double> r(1, 2, 3, 4);
  EXPECT_EQ(r.x(), 1);
  EXPECT_EQ(r.y(), 2);
  EXPECT_EQ(r.width(), 3);
  EXPECT_EQ(r.height(), 4);
  r.setX(-1);
  r.setY(-2);
  r.setWidth(-3);
  r.setHeight(-4);
  EXPECT_EQ(r, Rect<double>(-1, -2, -3, -4));
  EXPECT_EQ(r.description(), "");
}

TEST(Rect, EqualityIsExactPerComponent) {
  float const nan = std::numeric_limits<float>::quiet_NaN();
  // Components compare as numbers, not bits: -0.0 equals 0.0, and one NaN makes a rectangle
  // unequal even to itself.
  EXPECT_EQ(Rect<float>(0, 0, 1, 1), Rect<float>(-0.0F, -0.0F, 1, 1));
  EXPECT_NE(Rect<float>(0, 0, 1, 1), Rect<float>(0, 0, 1, 2));
  Rect<float> const withNan(0, 0, nan, 1);
  EXPECT_NE(withNan, withNan);
}

TEST(Rect, TextFormUsesTheStreamsNumbers) {
  EXPECT_EQ(textOf(Rect<int>(0, 0, 640, 480)), "(0,0,640,480)");
  EXPECT_EQ(textOf(Rect<int>(10, 10, -5, -5)), "(10,10,-5,-5)");
  EXPECT_EQ(textOf(Rect<float>(12.5F, 0, 640, 480)), "(12.5,0,640,480)");
  // A stream's default precision is six significant digits, so 1.0 / 3 prints as 0.333333.
  EXPECT_EQ(textOf(Rect<double>(1.0 / 3, 0.1, -3, 1e21)), "(0.333333,0.1,-3,1e+21)");
}

TEST(Rect, FloatBlendingRoundsEachComponentToFloat) {
  Rect<float> const left(0, 0, 100, 100);
  Rect<float> const right(100, 100, 200, 200);
  EXPECT_EQ(left * 0.5 + right * 0.5, Rect<float>(50, 50, 150, 150));

  // The product is taken in double before it is rounded to float.
  double const factor = 1.0 / 3;
  Rect<float> const scaled = Rect<float>(1, 3, 0, -6) * factor;
  EXPECT_EQ(scaled, Rect<float>(static_cast<float>(factor), static_cast<float>(3 * factor), 0,
                                static_cast<float>(-6 * factor)));
}

}  // namespace
}  // namespace Orvanta
