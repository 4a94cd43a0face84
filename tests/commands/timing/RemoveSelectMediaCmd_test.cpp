/*
 * Checks the removal of a list of selected medias, which may repeat a media or name several of one
 * link group. The fixture places two boxes on one track and a third on another, and the tests run
 * selections through the scene. They look at what is left on the tracks, the number of steps and
 * the messages of refused selections. A link has to be executed before the removal for the group
 * to count as one.
 */
#include "orvanta/commands/timing/RemoveSelectMediaCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/links/LinkCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;
using Selection = std::vector<std::shared_ptr<Media const>>;

class RemoveSelectMediaCmdTest : public ::testing::Test {
 protected:
  CommandScene scene;
  std::shared_ptr<TextBox> a = scene.placedBox(scene.pictures, 0, 10);
  std::shared_ptr<TextBox> b = scene.placedBox(scene.pictures, 20, 10);
  std::shared_ptr<TextBox> partner = scene.placedBox(scene.overlays, 20, 10);
};

TEST_F(RemoveSelectMediaCmdTest, OneRemovalPerLinkGroupTakesTheWholeGroup) {
  ASSERT_TRUE(scene.project->execute(LinkCmd::create(b, partner)));
  // The four entries come to two steps: b and partner go together as one group, and the second a
  // finds nothing left to do.
  auto const command =
      RemoveSelectMediaCmd::create(scene.project->timeline(), Selection{b, partner, a, a});
  scene.expectRoundTrip(command);
  EXPECT_EQ(scene.pictures->numMedias(), 0);
  EXPECT_EQ(scene.overlays->numMedias(), 0);
  EXPECT_EQ(command->numUndoCommands(), 2U);
  // One undo brings back both linked medias, each to the track it came from.
  scene.project->undo();
  EXPECT_EQ(b->parentTrack().lock(), scene.pictures);
  EXPECT_EQ(partner->parentTrack().lock(), scene.overlays);
}

TEST_F(RemoveSelectMediaCmdTest, AnEmptySelectionDoesNothing) {
  auto const command = RemoveSelectMediaCmd::create(scene.project->timeline(), Selection{});
  scene.expectRoundTrip(command);
  EXPECT_EQ(command->numUndoCommands(), 0U);
}

// In both selections a valid media comes first, so the refusal concerns the command as a whole and
// not just the bad entry. The first bad entry is a box that was never placed, the second a null
// pointer.
TEST_F(RemoveSelectMediaCmdTest, AMediaOnNoTrackFailsTheWholeCommand) {
  scene.expectRefusal<OrvantaException>(
      RemoveSelectMediaCmd::create(scene.project->timeline(), Selection{a, scene.box(10)}),
      "attempting to remove a media with a null track");
  scene.expectRefusal<OrvantaException>(
      RemoveSelectMediaCmd::create(scene.project->timeline(), Selection{a, nullptr}),
      "attempting to use a null media");
}

TEST_F(RemoveSelectMediaCmdTest, WritesTheTarget) {
  auto const command = RemoveSelectMediaCmd::create(scene.project->timeline(), Selection{a});
  std::string const expected = "<RemoveSelectMediaCmd id=\"1\" target=\"" +
                               Command::pointerText(scene.project->timeline().get()) + "\" />\n";
  EXPECT_EQ(writeXml(*command), expected);
  EXPECT_EQ(command->description(), "");
  std::unique_ptr<RemoveSelectMediaCmd> const copy(command->clone());
  EXPECT_EQ(writeXml(*copy), expected);
  // The XML holds only the target, so equal text says nothing about the selection, which is
  // compared here.
  EXPECT_EQ(copy->medias(), command->medias());
}

}  // namespace
}  // namespace Orvanta
