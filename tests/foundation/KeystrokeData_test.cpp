/*
 * Checks a keystroke value made of a character, a position and event flags, and the text form it
 * is written to and read from. Writing and reading are not mirror images: the second number
 * written is the position, but the reader stores it in the event flags. A round trip therefore
 * does not restore the position.
 */
#include "orvanta/foundation/KeystrokeData.h"

#include <gtest/gtest.h>

#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::readInto;
using testing::textOf;
using KeystrokePosition = KeystrokeData::Position;

TEST(KeystrokeData, FieldsStartAtZeroAndEqualityComparesTheCharacterOnly) {
  KeystrokeData const none;
  EXPECT_EQ(none.character(), 0);
  EXPECT_EQ(none.position(), 0);
  EXPECT_EQ(none.eventFlags(), 0);
  EXPECT_EQ(KeystrokeData(65, KeystrokePosition{1}).eventFlags(), 0);

  KeystrokeData flagged(65, KeystrokePosition{2});
  flagged.setEventFlags(-1);
  // Position and flags both differ here, yet the values are equal because the character 65
  // matches.
  EXPECT_EQ(flagged, KeystrokeData(65, KeystrokePosition{1}));
  EXPECT_NE(KeystrokeData(65, KeystrokePosition{1}), KeystrokeData(66, KeystrokePosition{1}));
}

TEST(KeystrokeData, TextFormIsCharacterAndPosition) {
  EXPECT_EQ(textOf(KeystrokeData(65, KeystrokePosition{1})), "{65,1}");
  EXPECT_EQ(textOf(KeystrokeData(-3, KeystrokePosition{-2})), "{-3,-2}");
}

TEST(KeystrokeData, ReaderPutsTheWrittenPositionIntoTheEventFlags) {
  KeystrokeData keystroke(1, KeystrokePosition{1});
  EXPECT_TRUE(readInto("{66,3}", keystroke));
  EXPECT_EQ(keystroke.character(), 66);
  EXPECT_EQ(keystroke.eventFlags(), 3);
  // Still the constructor's 1: the 3 that was read went to the flags.
  EXPECT_EQ(keystroke.position(), 1);

  EXPECT_TRUE(readInto("<67;4>", keystroke));
  EXPECT_EQ(keystroke.character(), 67);
  EXPECT_EQ(keystroke.eventFlags(), 4);
}

TEST(KeystrokeData, ReaderStoresZeroForNumbersItCouldNotRead) {
  KeystrokeData keystroke(1, KeystrokePosition{1});
  keystroke.setEventFlags(9);
  EXPECT_TRUE(readInto("{7,x}", keystroke).fail());
  EXPECT_EQ(keystroke.character(), 7);
  // The old 9 is overwritten with 0 although the read failed, so a failed read does not leave the
  // keystroke as it was.
  EXPECT_EQ(keystroke.eventFlags(), 0);
  EXPECT_EQ(keystroke.position(), 1);
}

}  // namespace
}  // namespace Orvanta
