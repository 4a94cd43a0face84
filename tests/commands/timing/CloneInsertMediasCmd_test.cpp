/*
 * Makes room on the mapped tracks at a given time by rippling them, then copies the mapped media
 * into that room, all as one undoable command. The checks compare the spans on each track and
 * count the recorded steps.
 */
#include "orvanta/commands/timing/CloneInsertMediasCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

class CloneInsertMediasCmdTest : public ::testing::Test {
 protected:
  CommandScene scene;
  // The two boxes touch at 20 on one track, covering [10, 20) and [20, 25).
  std::shared_ptr<TextBox> a = scene.placedBox(scene.pictures, 10, 10);
  std::shared_ptr<TextBox> b = scene.placedBox(scene.pictures, 20, 5);
};

TEST_F(CloneInsertMediasCmdTest, RipplesTheTracksThenPlacesTheCopiesInTheRoomMade) {
  auto const command = CloneInsertMediasCmd::create(10);
  command->addMapping(scene.pictures, a);
  command->addMapping(scene.pictures, b);
  EXPECT_EQ(writeXml(*command), "<CloneInsertMediasCmd id=\"1\"  />\n");
  scene.expectRoundTrip(command);
  // The room is 25 - 10; the copies are placed from the moved media, A at 25 the earliest.
  EXPECT_EQ(trackSpans(*scene.pictures), "10-20 20-25 25-35 35-40");
  EXPECT_EQ(command->cloneMap().at(a)->trackRange(), Range<OrvTime>(10, 10));
  EXPECT_EQ(command->cloneMap().at(b)->trackRange(), Range<OrvTime>(20, 5));
  // The ripple, then a copy and its addition per media.
  EXPECT_EQ(command->numUndoCommands(), 5U);
}

TEST_F(CloneInsertMediasCmdTest, AfterEveryMappedMediaEachTrackIsStillRippledByNothing) {
  auto const command = CloneInsertMediasCmd::create(40);
  command->addMapping(scene.overlays, a);
  command->addMapping(scene.pictures, b);
  scene.expectRoundTrip(command);
  // A's copy goes to 40 on the overlays and B's, 10 later, to 50 on the pictures. The originals
  // stay, since both end before 40.
  EXPECT_EQ(trackSpans(*scene.pictures), "10-20 20-25 50-55");
  EXPECT_EQ(trackSpans(*scene.overlays), "40-50");
  // Two ripples, one per mapped track even though neither moves anything, then a copy and an
  // addition for both media: 2 + 4.
  EXPECT_EQ(command->numUndoCommands(), 6U);
}

TEST_F(CloneInsertMediasCmdTest, ACopyThatCollidesUndoesTheRipplesToo) {
  scene.placedBox(scene.overlays, 0, 100);
  auto const command = CloneInsertMediasCmd::create(50);
  // A ends before 50: no room is opened, the box across 50 is split and its piece stays.
  command->addMapping(scene.overlays, a);
  scene.expectRefusal<CollisionException>(command, "Collision exception.");
  // One span again, not 0-50 and 50-100: the split made by the ripple is undone along with the
  // rest.
  EXPECT_EQ(trackSpans(*scene.overlays), "0-100");
}

TEST_F(CloneInsertMediasCmdTest, ACloneCarriesTheMappingsButNoSteps) {
  auto const command = CloneInsertMediasCmd::create(10);
  command->addMapping(scene.pictures, a);
  ASSERT_TRUE(scene.project->execute(command));
  std::unique_ptr<CloneInsertMediasCmd> const copy(command->clone());
  EXPECT_EQ(copy->time(), 10);
  EXPECT_EQ(copy->mappings(), command->mappings());
  EXPECT_EQ(copy->cloneMap(), command->cloneMap());
  // The clone knows the copies already made but holds none of the steps that made them.
  EXPECT_EQ(copy->numUndoCommands(), 0U);
}

}  // namespace
}  // namespace Orvanta
