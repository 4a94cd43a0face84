/*
 * Checks a caption, which is a text with an integer position, and its written form
 * {length,text,position}. The length comes first and tells the reader how much to take, so the
 * text may hold commas, braces and newlines without escaping. Input that ends too early fails the
 * stream and leaves an empty caption, not the previous one.
 */
#include "orvanta/foundation/CaptionData.h"

#include <gtest/gtest.h>

#include <string>

#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::readInto;
using testing::textOf;
using CaptionPosition = CaptionData::Position;

TEST(CaptionData, DefaultAndEquality) {
  CaptionData const empty;
  EXPECT_EQ(empty.text(), "");
  EXPECT_EQ(empty.position(), 0);
  EXPECT_EQ(CaptionData("a", CaptionPosition{1}), CaptionData("a", CaptionPosition{1}));
  EXPECT_NE(CaptionData("a", CaptionPosition{1}), CaptionData("a", CaptionPosition{2}));
  EXPECT_NE(CaptionData("a", CaptionPosition{1}), CaptionData("b", CaptionPosition{1}));

  CaptionData caption;
  caption.setText("Hi");
  caption.setPosition(-4);
  EXPECT_EQ(caption, CaptionData("Hi", CaptionPosition{-4}));
}

TEST(CaptionData, TextFormRoundTrips) {
  struct Case {
    std::string text;
    int position;
    std::string written;
  };
  // The length counts bytes, not characters: the last text shows four letters but is written with
  // 5, because its accented letter takes two bytes in UTF-8.
  Case const cases[] = {
      {"Hello", 0, "{5,Hello,0}"},
      {"a,b}", 2, "{4,a,b},2}"},
      {"", 0, "{0,,0}"},
      {" two\nlines ", -1, "{11, two\nlines ,-1}"},
      {"caf\xC3\xA9", 3, "{5,caf\xC3\xA9,3}"},
  };
  for (Case const& c : cases) {
    CaptionData const caption(c.text, CaptionPosition{c.position});
    EXPECT_EQ(textOf(caption), c.written);
    // A new caption for each case, so that no value left by the case before can make the
    // comparison pass.
    CaptionData read;
    EXPECT_TRUE(readInto(c.written, read)) << c.written;
    EXPECT_EQ(read, caption) << c.written;
  }
}

TEST(CaptionData, ReaderCutsTheTextAtItsFirstNul) {
  CaptionData read;
  // The explicit size of 11 keeps the NUL inside the string; without it the literal would end
  // there. All five counted bytes are consumed, so the position behind them still reads as 1
  // although the text stops at "ab".
  EXPECT_TRUE(readInto(std::string("{5,ab\0cd,1}", 11), read));
  EXPECT_EQ(read, CaptionData("ab", CaptionPosition{1}));
}

TEST(CaptionData, TruncatedInputFailsTheStreamAndStoresAnEmptyCaption) {
  CaptionData read("old", CaptionPosition{5});
  // Ten bytes are announced and three follow. The caption starts with other values to show that
  // failure overwrites them.
  EXPECT_TRUE(readInto("{10,abc", read).fail());
  EXPECT_EQ(read, CaptionData());
}

TEST(CaptionData, HugeLengthReadsOnlyWhatTheInputHolds) {
  // A length of ten terabytes must not be allocated up front: the read runs to the end of the
  // stream and fails there.
  CaptionData read("old", CaptionPosition{5});
  EXPECT_TRUE(readInto("{10000000000000,abc,1}", read).fail());
  EXPECT_EQ(read, CaptionData());
}

}  // namespace
}  // namespace Orvanta
