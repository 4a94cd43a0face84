/*
 * Checks that dragging the end of a media stretches it to the new duration while its start stays
 * in place. The fixture holds one sound, 40 long at 10. The command works out an exact scalar from
 * the offset and does its work through one undoable step. Cloning and offsets or medias it cannot
 * use are tested separately.
 */
#include "orvanta/commands/timing/StretchTrimEndCmd.h"

#include <gtest/gtest.h>

#include <boost/rational.hpp>
#include <limits>
#include <memory>
#include <string>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/timeline/AudioTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

class StretchTrimEndCmdTest : public ::testing::Test {
 protected:
  CommandScene scene;
  std::shared_ptr<AudioTransition> voice = scene.placedSound(scene.sounds, 10, 40);
};

TEST_F(StretchTrimEndCmdTest, ScalesTheMediaToItsNewDuration) {
  struct Case {
    OrvTime offset;
    SafeRational scalar;
    Range<OrvTime> after;
  };
  // A positive offset shortens the media, and the scalar is the new duration over the old: offset
  // 10 gives 30/40 = 3/4, and -20 gives 60/40 = 3/2. Offset 0 still makes one step, with scalar 1.
  for (Case const& c : {Case{10, SafeRational(3, 4), {10, 30}},
                        Case{-20, SafeRational(3, 2), {10, 60}}, Case{0, 1, {10, 40}}}) {
    SCOPED_TRACE(c.offset);
    auto const command = StretchTrimEndCmd::create(voice, c.offset);
    scene.expectRoundTrip(command, [&] {
      EXPECT_EQ(voice->rationalScalar(), c.scalar);
      EXPECT_EQ(voice->trackRange(), c.after);
    });
    EXPECT_EQ(command->numUndoCommands(), 1u);
    // Each case counts from the duration of 40, so the stretch is undone before the next.
    scene.project->undo();
  }
}

// The XML shows neither media nor offset, so running the copy is what proves that it kept both.
TEST_F(StretchTrimEndCmdTest, ACloneIsAWorkingCopyWrittenWithoutAttributes) {
  auto const original = StretchTrimEndCmd::create(voice, 10);
  original->setName("drag end");
  std::shared_ptr<StretchTrimEndCmd> const copy(original->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(copy->numUndoCommands(), 0u);
  EXPECT_EQ(writeXml(*copy), "<StretchTrimEndCmd id=\"1\"  />\n");
  EXPECT_EQ(copy->description(), "");
  scene.expectRoundTrip(copy, [&] { EXPECT_EQ(voice->trackRange(), Range<OrvTime>(10, 30)); });
}

// With a duration of 0 the scalar would have a zero denominator, which boost::rational reports by
// throwing bad_rational.
TEST_F(StretchTrimEndCmdTest, RefusesAMediaOfNoDurationOrNoMedia) {
  auto const instant = scene.placedSound(scene.sounds, 100, 0);
  scene.expectRefusal<boost::bad_rational>(StretchTrimEndCmd::create(instant, 5),
                                           "bad rational: zero denominator");
  scene.expectRefusal<OrvantaException>(StretchTrimEndCmd::create(nullptr, 5),
                                        "attempting to use a null media");
}

// Dragging the end out by nearly the whole time line leaves a duration of more than 64 bits.
TEST_F(StretchTrimEndCmdTest, RefusesAnOffsetThatLeavesADurationBeyondSixtyFourBits) {
  // The new duration is 40 minus the offset. The last offset is the nearest to zero that fails: 40
  // + (max - 39) = max + 1, one more than OrvTime can hold.
  for (OrvTime const offset :
       {std::numeric_limits<OrvTime>::min(), std::numeric_limits<OrvTime>::min() + 1,
        -(std::numeric_limits<OrvTime>::max() - 39)}) {
    SCOPED_TRACE(offset);
    scene.expectRefusal<ValueException<OrvTime>>(StretchTrimEndCmd::create(voice, offset),
                                                 "invalid media stretch trim offset");
  }
}

}  // namespace
}  // namespace Orvanta
