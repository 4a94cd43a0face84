/*
 * Checks that interpolate() answers equal values itself and hands unequal ones on to
 * doInterpolate() with the six arguments unchanged. A recording subclass counts the calls and
 * keeps the latest arguments, and its fixed answer shows whether a result came from the blend.
 */
#include "orvanta/parameters/Interpolater.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvanta {
namespace {

// Records the arguments of every blend and answers 99.
class CountingInterpolater : public Interpolater<int> {
 public:
  CountingInterpolater() : Interpolater<int>("rcrd") {}

  int doInterpolate(int fromValue, int toValue, RationalTime fromTime, RationalTime toTime,
                    double time, RationalTime leadIn) const override {
    ++calls;
    arguments = {fromValue, toValue, fromTime, toTime, time, leadIn};
    return 99;
  }

  struct Arguments {
    int fromValue = 0;
    int toValue = 0;
    RationalTime fromTime;
    RationalTime toTime;
    double time = 0;
    RationalTime leadIn;
  };
  // Mutable because doInterpolate() is const and still has to record.
  mutable int calls = 0;
  mutable Arguments arguments;
};

TEST(Interpolater, EqualValuesAreReturnedWithoutBlending) {
  CountingInterpolater interpolater;
  // A 4 cannot come from the recorder, which answers 99.
  EXPECT_EQ(interpolater.interpolate(4, 4, RationalTime(0), RationalTime(10), 5.0, 2), 4);
  EXPECT_EQ(interpolater.calls, 0);
}

TEST(Interpolater, UnequalValuesAreBlendedWithTheSameArguments) {
  CountingInterpolater interpolater;
  // The six arguments differ from one another, so two swapped ones would show, and the fractions
  // 1/2 and 3/4 would show rounding to whole units.
  EXPECT_EQ(
      interpolater.interpolate(1, 5, RationalTime(1, 2), RationalTime(10), 2.5, RationalTime(3, 4)),
      99);
  EXPECT_EQ(interpolater.calls, 1);
  EXPECT_EQ(interpolater.arguments.fromValue, 1);
  EXPECT_EQ(interpolater.arguments.toValue, 5);
  EXPECT_EQ(interpolater.arguments.fromTime, RationalTime(1, 2));
  EXPECT_EQ(interpolater.arguments.toTime, RationalTime(10));
  EXPECT_EQ(interpolater.arguments.time, 2.5);
  EXPECT_EQ(interpolater.arguments.leadIn, RationalTime(3, 4));
  EXPECT_EQ(interpolater.ident(), "rcrd");
}

}  // namespace
}  // namespace Orvanta
