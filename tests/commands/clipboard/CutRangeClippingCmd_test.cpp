/*
 * Cuts a time range out of given tracks in two recorded steps: the range is copied to the
 * clipboard and then removed from the tracks. Undo reverses both, so the media return and the
 * clipping leaves the board. Tracks must be added before the command runs, or it is refused before
 * a clipping is made.
 */
#include "orvanta/commands/clipboard/CutRangeClippingCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ClippingScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::ClippingScene;
using testing::writeXml;
using Starts = std::vector<OrvTime>;

TEST(CutRangeClippingCmd, CopiesTheRangeThenRemovesItAndUndoPutsItBack) {
  ClippingScene stage;
  auto const cut =
      CutRangeClippingCmd::create(stage.scene.project->timeline(), Range<OrvTime>(0, 400), "cut");
  cut->addTrack(stage.scene.pictures);
  stage.scene.expectRoundTrip(cut, [&] {
    EXPECT_EQ(stage.scene.pictures->numMedias(), 0);
    // Only tracks that were added are cut; overlays was not, so its box stays.
    EXPECT_EQ(stage.scene.overlays->numMedias(), 1);
    ASSERT_NE(cut->clipping(), nullptr);
    EXPECT_EQ(ClippingScene::firstTrackStarts(*cut->clipping()), (Starts{0, 150}));
    EXPECT_EQ(stage.clipboardSize(), 1u);
  });
  // The copy, then the removal.
  EXPECT_EQ(cut->numUndoCommands(), 2u);
  stage.scene.project->undo();
  EXPECT_EQ(stage.clipboardSize(), 0u);
  // Both boxes of pictures are back after one undo, though the cut recorded two steps.
  EXPECT_EQ(stage.scene.pictures->numMedias(), 2);
}

TEST(CutRangeClippingCmd, RefusesToCutWithoutTracks) {
  ClippingScene stage;
  auto const cut =
      CutRangeClippingCmd::create(stage.scene.project->timeline(), Range<OrvTime>(0, 400), "cut");
  stage.scene.expectRefusal<OrvantaException>(cut,
                                              "can't perform a cut range clipping without tracks");
  // A refused cut leaves no clipping behind on the command either.
  EXPECT_EQ(cut->clipping(), nullptr);
  EXPECT_EQ(stage.clipboardSize(), 0u);
}

TEST(CutRangeClippingCmd, WritesNoAttributesAndACloneHasACopyOfItsCopy) {
  ClippingScene stage;
  auto const cut =
      CutRangeClippingCmd::create(stage.scene.project->timeline(), Range<OrvTime>(0, 400), "cut");
  cut->addTrack(stage.scene.overlays);
  ASSERT_TRUE(stage.scene.project->execute(cut));
  EXPECT_EQ(writeXml(*cut), "<CutRangeClippingCmd id=\"1\"  />\n");
  EXPECT_EQ(cut->description(), "");
  std::unique_ptr<CutRangeClippingCmd> const twin(cut->clone());
  // The clone sees the clipping already made, but the two recorded steps stay with the original,
  // so it has 0 of its own.
  EXPECT_EQ(twin->clipping(), cut->clipping());
  EXPECT_EQ(twin->numUndoCommands(), 0u);
}

}  // namespace
}  // namespace Orvanta
