/*
 * Checks how a space of a given size is opened at a location on one or more tracks, and that doing
 * so can be undone and redone. The tests share three boxes at 0-10, 20-30 and 40-50 on the
 * pictures; a test adds tracks to a new command and hands it to the scene to run. After
 * expectRoundTrip the command stands executed, so the spans compared are those after the move.
 */
#include "orvanta/commands/timing/InsertSpaceCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/commands/links/LinkCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::trackSpans;
using testing::writeXml;

class InsertSpaceCmdTest : public ::testing::Test {
 protected:
  CommandScene scene;
  // The boxes are placed through the scene, so it must stay declared above them: members are
  // initialized in declaration order.
  std::shared_ptr<TextBox> a = scene.placedBox(scene.pictures, 0, 10);
  std::shared_ptr<TextBox> b = scene.placedBox(scene.pictures, 20, 10);
  std::shared_ptr<TextBox> c = scene.placedBox(scene.pictures, 40, 10);
};

struct Space {
  char const* name;
  OrvTime location;
  char const* spans;
  std::size_t steps;
};

class InsertSpaceCases : public InsertSpaceCmdTest, public ::testing::WithParamInterface<Space> {};

TEST_P(InsertSpaceCases, EverythingFromTheLocationMovesAndAMediaAcrossItMovesPastTheSpace) {
  auto const command = InsertSpaceCmd::create(GetParam().location, 10);
  command->addTrack(scene.pictures);
  // Adding the same track twice must change nothing: with the space at 20, B goes from 20 to 30,
  // not to 40, and one step is counted.
  command->addTrack(scene.pictures);
  scene.expectRoundTrip(command);
  EXPECT_EQ(trackSpans(*scene.pictures), GetParam().spans);
  // The move by the size counts as one step, even at 60 where no media is left to move. A media
  // across the location costs a second step.
  EXPECT_EQ(command->numUndoCommands(), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertSpaceCases,
                         // Inside B: B moves by 10, then by the 5 it began before the location.
                         ::testing::Values(Space{"InsideAMedia", 25, "0-10 35-45 55-65", 2},
                                           Space{"AtAMediasStart", 20, "0-10 30-40 50-60", 1},
                                           Space{"InAGap", 15, "0-10 30-40 50-60", 1},
                                           Space{"AfterTheLastMedia", 60, "0-10 20-30 40-50", 1}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(InsertSpaceCmdTest, AMediaOfDurationZeroAtTheLocationDoesNotHideTheOneAcrossIt) {
  // Z of duration 0 at 25, inside B on [20, 30): B moves whole past the space, as it would
  // without Z, and Z moves with it.
  scene.placedBox(scene.pictures, 25, 0);
  auto const command = InsertSpaceCmd::create(25, 10);
  command->addTrack(scene.pictures);
  scene.expectRoundTrip(command);
  EXPECT_EQ(trackSpans(*scene.pictures), "0-10 35-45 40-40 55-65");
}

TEST_F(InsertSpaceCmdTest, EveryTrackMovesByTheSameTotal) {
  // B begins 5 before the location, this box only 3. The larger distance counts for both tracks,
  // so everything moves by 10 + 5 = 15 and this box goes from 22 to 37, not to 35. Two steps on
  // each of two tracks make four.
  scene.placedBox(scene.overlays, 22, 10);
  auto const command = InsertSpaceCmd::create(25, 10);
  command->addTrack(scene.pictures);
  command->addTrack(scene.overlays);
  scene.expectRoundTrip(command);
  EXPECT_EQ(trackSpans(*scene.pictures), "0-10 35-45 55-65");
  EXPECT_EQ(trackSpans(*scene.overlays), "37-47");
  EXPECT_EQ(command->numUndoCommands(), 4U);
}

TEST_F(InsertSpaceCmdTest, WithoutTracksNothingHappens) {
  auto const command = InsertSpaceCmd::create(25, 10);
  EXPECT_EQ(writeXml(*command), "<InsertSpaceCmd id=\"1\"  />\n");
  EXPECT_EQ(command->description(), "");
  scene.expectRoundTrip(command);
  EXPECT_EQ(command->numUndoCommands(), 0U);
  EXPECT_EQ(trackSpans(*scene.pictures), "0-10 20-30 40-50");
}

TEST_F(InsertSpaceCmdTest, ALinkedMediaThatCollidesUndoesEveryMove) {
  auto const partner = scene.placedBox(scene.overlays, 40, 10);
  // Stands in the partner's way: C moves from 40 to 50 and takes the partner along to 50-60, which
  // overlaps 55-65 on a track the command was never given.
  scene.placedBox(scene.overlays, 55, 10);
  ASSERT_TRUE(scene.project->execute(LinkCmd::create(c, partner)));
  auto const command = InsertSpaceCmd::create(15, 10);
  command->addTrack(scene.pictures);
  scene.expectRefusal<CollisionException>(command, "Collision exception.");
}

TEST_F(InsertSpaceCmdTest, ACloneHasTheSameTracksAndNoSteps) {
  auto const command = InsertSpaceCmd::create(25, 10);
  command->addTrack(scene.pictures);
  ASSERT_TRUE(scene.project->execute(command));
  // The source has run by now. Its clone takes over tracks, location and size but none of the
  // steps, and belongs to the caller.
  std::unique_ptr<InsertSpaceCmd> const copy(command->clone());
  EXPECT_EQ(copy->tracks(), command->tracks());
  EXPECT_EQ(copy->location(), 25);
  EXPECT_EQ(copy->size(), 10);
  EXPECT_EQ(copy->numUndoCommands(), 0U);
}

}  // namespace
}  // namespace Orvanta
