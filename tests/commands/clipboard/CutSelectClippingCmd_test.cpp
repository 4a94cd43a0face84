/*
 * Cuts a hand-picked selection of media: the copy goes to the clipboard first, then the originals
 * are removed from their tracks. Since copying comes first, a selection that cannot be copied is
 * refused before the project changes. The command names the timeline as its target when written.
 */
#include "orvanta/commands/clipboard/CutSelectClippingCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ClippingScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::ClippingScene;
using testing::writeXml;
using Selection = std::vector<std::shared_ptr<Media const>>;

TEST(CutSelectClippingCmd, CopiesTheSelectionThenRemovesIt) {
  ClippingScene stage;
  auto const cut = CutSelectClippingCmd::create(stage.scene.project->timeline(),
                                                Selection{stage.second, stage.third}, "cut");
  stage.scene.expectRoundTrip(cut, [&] {
    // Pictures held two boxes and loses the second, 2 - 1 = 1; overlays loses its only one.
    EXPECT_EQ(stage.scene.pictures->numMedias(), 1);
    EXPECT_EQ(stage.scene.overlays->numMedias(), 0);
    ASSERT_NE(cut->clipping(), nullptr);
    EXPECT_EQ(stage.clipboardSize(), 1u);
  });
  stage.scene.project->undo();
  EXPECT_EQ(stage.clipboardSize(), 0u);
}

TEST(CutSelectClippingCmd, RefusesASelectionThatCopiesNothing) {
  ClippingScene stage;
  // The message speaks of making a clipping, as in a plain copy, because the cut fails at that
  // step.
  stage.scene.expectRefusal<OrvantaException>(
      CutSelectClippingCmd::create(stage.scene.project->timeline(), Selection{}, "none"),
      "trying to make a clipping with no medias");
  // Nothing is copied, and nothing removed, of a selection holding an empty media.
  stage.scene.expectRefusal<OrvantaException>(
      CutSelectClippingCmd::create(stage.scene.project->timeline(),
                                   Selection{stage.second, nullptr}, "empty"),
      "attempting to use a null media");
  EXPECT_EQ(stage.clipboardSize(), 0u);
}

TEST(CutSelectClippingCmd, WritesItsTargetAndACloneHasACopyOfItsCopy) {
  ClippingScene stage;
  auto const timeline = stage.scene.project->timeline();
  auto const cut = CutSelectClippingCmd::create(timeline, Selection{stage.first}, "cut");
  // Written before the command has run, so the target comes from its making; the value is the
  // timeline's pointer as text.
  EXPECT_EQ(writeXml(*cut), "<CutSelectClippingCmd id=\"1\" target=\"" +
                                Command::pointerText(timeline.get()) + "\" />\n");
  ASSERT_TRUE(stage.scene.project->execute(cut));
  std::unique_ptr<CutSelectClippingCmd> const twin(cut->clone());
  // The clone shares the finished clipping but takes none of the recorded steps, so its count
  // starts at 0.
  EXPECT_EQ(twin->clipping(), cut->clipping());
  EXPECT_EQ(twin->numUndoCommands(), 0u);
}

}  // namespace
}  // namespace Orvanta
