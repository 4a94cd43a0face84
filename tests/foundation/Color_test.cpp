/*
 * Checks a colour that stores its four ints as given and clamps them to 0..255 only in its
 * accessors and its text. Equality, arithmetic and the reader work on the stored values, so two
 * colours that print alike can still differ.
 */
#include "orvanta/foundation/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::readInto;
using testing::textOf;

TEST(Color, AccessorsAndTextClampButEqualityUsesStoredValues) {
  Color const color(300, -5, 128, 255);
  EXPECT_EQ(color.red(), 255);
  EXPECT_EQ(color.green(), 0);
  EXPECT_EQ(color.blue(), 128);
  EXPECT_EQ(color.alpha(), 255);
  EXPECT_EQ(textOf(color), "(255,0,128,255)");
  EXPECT_NE(color, Color(255, 0, 128, 255));
  EXPECT_EQ(color, Color(300, -5, 128, 255));
  EXPECT_EQ(color.description(), "");
}

TEST(Color, NamedColoursAndDefault) {
  EXPECT_EQ(textOf(Color()), "(0,0,0,0)");
  EXPECT_EQ(textOf(Color::black()), "(0,0,0,255)");
  EXPECT_EQ(Color::white(), Color(255, 255, 255, 255));
}

TEST(Color, ArithmeticTruncatesAndKeepsValuesUnclamped) {
  // Fractions are dropped toward zero: 101 * 0.5 = 50.5 gives 50 and 255 * 0.5 = 127.5 gives 127,
  // while -3.5 gives -3 and not -4.
  EXPECT_EQ(Color(100, 101, 3, 255) * 0.5, Color(50, 50, 1, 127));
  EXPECT_EQ(Color(-7, 0, 0, 0) * 0.5, Color(-3, 0, 0, 0));

  Color const sum = Color(200, 0, 0, 255) + Color(100, 0, 0, 255);
  EXPECT_EQ(sum, Color(300, 0, 0, 510));
  EXPECT_EQ(textOf(sum), "(255,0,0,255)");
}

TEST(Color, ArithmeticBeyondIntSaturates) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Converting a double outside int's range, or a NaN, to int is undefined in C++, and so is int
  // overflow in a sum. The results must therefore stop at the limits, with NaN giving 0.
  EXPECT_EQ(Color(kMax, kMin, 1, 0) * 2.0, Color(kMax, kMin, 2, 0));
  EXPECT_EQ(Color(1, 1, 1, 1) * std::nan(""), Color(0, 0, 0, 0));
  EXPECT_EQ(Color(kMax, kMin, 0, 0) + Color(1, -1, 0, 0), Color(kMax, kMin, 0, 0));
}

TEST(Color, ReaderStoresUnclampedAndAcceptsAnySeparators) {
  Color color;
  EXPECT_TRUE(readInto("(300,-5,128,255)", color));
  EXPECT_EQ(color, Color(300, -5, 128, 255));

  EXPECT_TRUE(readInto("[ 1; 2; 3; 4 ]", color));
  EXPECT_EQ(color, Color(1, 2, 3, 4));
}

TEST(Color, ReaderStoresZeroForFieldsItCouldNotRead) {
  Color color(9, 9, 9, 9);
  // The third field fails at x and becomes 0. The fourth becomes 0 too, although a 4 follows,
  // since a failed stream reads no further. None of the old 9s survive.
  EXPECT_TRUE(readInto("(1,2,x,4)", color).fail());
  EXPECT_EQ(color, Color(1, 2, 0, 0));
}

}  // namespace
}  // namespace Orvanta
