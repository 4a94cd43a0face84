/*
 * Checks, on the one shared object that `instance()` hands out for each value type, that the step
 * interpolater answers the earlier of two neighbouring values whatever the time, for ints, texts
 * and whole keystroke records.
 */
#include "orvanta/parameters/LeftInterpolater.h"

#include <gtest/gtest.h>

#include <string>

#include "orvanta/foundation/KeystrokeData.h"

namespace Orvanta {
namespace {

TEST(LeftInterpolater, OneProcessWideStepInterpolaterPerValueType) {
  auto const first = LeftInterpolater<int>::instance();
  EXPECT_EQ(first, LeftInterpolater<int>::instance());
  EXPECT_EQ(first->ident(), "left");
  EXPECT_EQ(LeftInterpolater<std::string>::instance()->ident(), "left");
}

TEST(LeftInterpolater, HoldsTheEarlierValueAtEveryTime) {
  auto const step = LeftInterpolater<int>::instance();
  // The interval runs from 0 to 10, so these times cover before it, both ends, the middle and
  // beyond; even at 10 itself the answer stays 1.
  for (double time : {-5.0, 0.0, 5.0, 10.0, 50.0}) {
    EXPECT_EQ(step->interpolate(1, 2, RationalTime(0), RationalTime(10), time, 0), 1) << time;
  }
  EXPECT_EQ(LeftInterpolater<std::string>::instance()->interpolate("a", "b", 0, 10, 5.0, 0), "a");
}

TEST(LeftInterpolater, KeepsTheWholeEarlierKeystroke) {
  KeystrokeData earlier(65, KeystrokeData::Position{1});
  earlier.setEventFlags(4);
  KeystrokeData const later(66, KeystrokeData::Position{2});
  KeystrokeData const result =
      LeftInterpolater<KeystrokeData>::instance()->interpolate(earlier, later, 0, 10, 5.0, 0);
  // Checked field by field, since keystrokes compare equal by their character alone.
  EXPECT_EQ(result.character(), 65);
  EXPECT_EQ(result.position(), 1);
  EXPECT_EQ(result.eventFlags(), 4);
}

}  // namespace
}  // namespace Orvanta
