#include "orvanta/commands/timing/StretchTrimStartCmd.h"

#include <gtest/gtest.h>

#include <boost/rational.hpp>
#include <limits>
#include <memory>
#include <string>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/AudioTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

// A sound at 10 for 40 and its neighbour at 50, touching its end: dragging the start either
// way keeps the end at 50, so only the right order of shrinking (growing) and moving succeeds.
class StretchTrimStartCmdTest : public ::testing::Test {
 protected:
  CommandScene scene;
  std::shared_ptr<AudioTransition> voice = scene.placedSound(scene.sounds, 10, 40);
  std::shared_ptr<AudioTransition> next = scene.placedSound(scene.sounds, 50, 10);
};

TEST_F(StretchTrimStartCmdTest, StretchesAndMovesInTheOrderThatKeepsTheEndInPlace) {
  struct Case {
    OrvTime offset;
    SafeRational scalar;
    Range<OrvTime> after;
  };
  for (Case const& c :
       {Case{10, SafeRational(3, 4), {20, 30}}, Case{-10, SafeRational(5, 4), {0, 50}}}) {
    SCOPED_TRACE(c.offset);
    auto const command = StretchTrimStartCmd::create(voice, c.offset);
    // Undo reverses the two newest first; the other order would collide with the neighbour.
    scene.expectRoundTrip(command, [&] {
      EXPECT_EQ(voice->rationalScalar(), c.scalar);
      EXPECT_EQ(voice->trackRange(), c.after);
    });
    EXPECT_EQ(command->numUndoCommands(), 2u);
    scene.project->undo();
  }
}

TEST_F(StretchTrimStartCmdTest, ACloneIsAWorkingCopyWrittenWithoutAttributes) {
  auto const original = StretchTrimStartCmd::create(voice, -10);
  original->setName("drag start");
  std::shared_ptr<StretchTrimStartCmd> const copy(original->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy), "<StretchTrimStartCmd id=\"1\"  />\n");
  EXPECT_EQ(copy->description(), "");
  scene.expectRoundTrip(copy, [&] { EXPECT_EQ(voice->trackRange(), Range<OrvTime>(0, 50)); });
}

TEST_F(StretchTrimStartCmdTest, AMediaOfNoDurationOrOnNoTrackOrNoneIsRefused) {
  auto const instant = scene.placedSound(scene.sounds, 100, 0);
  // The stretch would divide by 0, which is found before the move runs.
  scene.expectRefusal<boost::bad_rational>(StretchTrimStartCmd::create(instant, -5),
                                           "bad rational: zero denominator");
  EXPECT_EQ(instant->trackRange(), Range<OrvTime>(100, 0));
  scene.expectRefusal<OrvantaException>(StretchTrimStartCmd::create(scene.box(10), 5),
                                        "attempting to edit a media with a null track");
  scene.expectRefusal<OrvantaException>(StretchTrimStartCmd::create(nullptr, 5),
                                        "attempting to use a null media");
}

// The move and the stretch are both checked for the offset before either runs: a drag past
// either end of the time line, or by the smallest offset (which no move takes back), changes
// nothing, alone or inside a pair whose first step ran.
TEST_F(StretchTrimStartCmdTest, AnOffsetEitherStepRefusesIsRefusedBeforeEitherRuns) {
  constexpr OrvTime kSmallest = std::numeric_limits<OrvTime>::min();
  auto const early = scene.placedSound(scene.sounds, kSmallest + 100, 40);
  struct Case {
    std::shared_ptr<AudioTransition> media;
    OrvTime offset;
    char const* message;
  };
  for (Case const& c : {Case{voice, kSmallest, "invalid media stretch trim offset"},
                        Case{voice, kSmallest + 1, "invalid media stretch trim offset"},
                        Case{early, -101, "invalid media move offset"}}) {
    SCOPED_TRACE(c.offset);
    scene.expectRefusal<ValueException<OrvTime>>(StretchTrimStartCmd::create(c.media, c.offset),
                                                 c.message);
    scene.expectRefusal<ValueException<OrvTime>>(
        CommandPair::create(StretchTrimStartCmd::create(next, 5),
                            StretchTrimStartCmd::create(c.media, c.offset)),
        c.message);
  }
}

}  // namespace
}  // namespace Orvanta
