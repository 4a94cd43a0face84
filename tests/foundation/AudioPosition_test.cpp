/*
 * Checks a record of three float components: default value, exact equality, sum, scaling, and text
 * form. The text cases write and read through standard streams, so number formatting and stream
 * failure behave as they do for plain numbers.
 */
#include "orvanta/foundation/AudioPosition.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <type_traits>

#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::readInto;
using testing::textOf;

static_assert(!std::is_polymorphic_v<AudioPosition>, "a plain record without virtual functions");

TEST(AudioPosition, DefaultIsUnitDepthAndArithmeticRoundsToFloat) {
  AudioPosition const origin;
  EXPECT_EQ(origin, AudioPosition(0, 0, 1));
  EXPECT_EQ(textOf(origin), "(0,0,1)");

  EXPECT_EQ(AudioPosition(1, 2, 3) + AudioPosition(0.5F, -2, 4), AudioPosition(1.5F, 0, 7));
  // 0.1 * 3 is computed in double and then rounded to float.
  EXPECT_EQ(AudioPosition(3, 0, 1) * 0.1, AudioPosition(static_cast<float>(3.0F * 0.1), 0, 0.1F));
  EXPECT_NE(AudioPosition(1, 2, 3), AudioPosition(1, 2, 4));
}

TEST(AudioPosition, TextUsesTheStreamsNumberFormat) {
  std::ostringstream out;
  // The manipulators stay set on the stream, so they shape each of the three components: 0.5 is
  // written as 0.50.
  out << std::fixed << std::setprecision(2) << AudioPosition(0.5F, -1, 1);
  EXPECT_EQ(out.str(), "(0.50,-1.00,1.00)");
}

TEST(AudioPosition, ReaderAcceptsAnySeparators) {
  for (char const* text : {"(1,2,3)", "[1;2;3]"}) {
    AudioPosition position;
    EXPECT_TRUE(readInto(text, position)) << text;
    EXPECT_EQ(position, AudioPosition(1, 2, 3)) << text;
  }
}

TEST(AudioPosition, ComponentsThatFailToReadKeepTheirOldValues) {
  AudioPosition position(7, 8, 9);
  // The 5 is stored before the read fails at x, and the failed stream then yields nothing for the
  // third component. A plain >> into a float writes zero when it fails, so keeping the 8 needs
  // more than reading straight into the component.
  EXPECT_TRUE(readInto("(5,x,1)", position).fail());
  EXPECT_EQ(position, AudioPosition(5, 8, 9));
}

}  // namespace
}  // namespace Orvanta
