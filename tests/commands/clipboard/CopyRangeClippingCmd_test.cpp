/*
 * Copies the media that given tracks hold within a time range into a clipping and puts it on the
 * project's clipboard. Tracks are added one by one after the command is made, and they are checked
 * only when it runs. A range without media is accepted, while a missing or null track is refused
 * with the clipboard left empty. Undo takes the clipping off the board and redo makes another one.
 */
#include "orvanta/commands/clipboard/CopyRangeClippingCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ClippingScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::ClippingScene;
using testing::writeXml;
using Starts = std::vector<OrvTime>;

TEST(CopyRangeClippingCmd, CopiesTheRangeStartingAtTheEarliestMediaOntoTheClipboard) {
  ClippingScene stage;
  auto const copy =
      CopyRangeClippingCmd::create(stage.scene.project->timeline(), Range<OrvTime>(0, 400), "a");
  // The same track is added twice on purpose: the clipping must still come out with one track.
  copy->addTrack(stage.scene.pictures);
  copy->addTrack(stage.scene.pictures);
  // Holding the first clipping keeps it alive, so the later comparison of pointers cannot be
  // fooled by a reused address.
  std::shared_ptr<Clipping> first;
  stage.scene.expectRoundTrip(copy, [&] {
    first = copy->clipping();
    ASSERT_NE(first, nullptr);
    // The boxes of pictures start at 100 and 250; counted from the earlier one they give 100 - 100
    // = 0 and 250 - 100 = 150, although the range itself starts at 0.
    EXPECT_EQ(ClippingScene::firstTrackStarts(*first), (Starts{0, 150}));
    EXPECT_EQ(first->timeline()->visualMixer()->numTracks(), 1);
    EXPECT_EQ(stage.clipboardSize(), 1u);
  });
  // Each redo copied anew: one clipping on the board, not the first one.
  EXPECT_EQ(stage.clipboardSize(), 1u);
  EXPECT_NE(copy->clipping(), first);
  EXPECT_EQ(ClippingScene::firstTrackStarts(*copy->clipping()), (Starts{0, 150}));
  stage.scene.project->undo();
  EXPECT_EQ(stage.clipboardSize(), 0u);
}

TEST(CopyRangeClippingCmd, ARangeWithoutMediaGivesAnEmptyClipping) {
  ClippingScene stage;
  // The range begins at 1000, beyond the boxes on the track, and that is no reason to refuse.
  auto const copy = CopyRangeClippingCmd::create(stage.scene.project->timeline(),
                                                 Range<OrvTime>(1000, 100), "empty");
  copy->addTrack(stage.scene.pictures);
  ASSERT_TRUE(stage.scene.project->execute(copy));
  EXPECT_EQ(stage.clipboardSize(), 1u);
  EXPECT_EQ(copy->clipping()->timeline()->duration(), 0);
}

TEST(CopyRangeClippingCmd, RefusesToCopyWithoutTracksOrWithAnEmptyTrack) {
  ClippingScene stage;
  stage.scene.expectRefusal<OrvantaException>(
      CopyRangeClippingCmd::create(stage.scene.project->timeline(), Range<OrvTime>(0, 400), "a"),
      "can't perform a copy range clipping without tracks");
  auto const emptyTrack =
      CopyRangeClippingCmd::create(stage.scene.project->timeline(), Range<OrvTime>(0, 400), "a");
  // A good track goes in ahead of the null one, so the check on the clipboard also rules out a
  // partial copy.
  emptyTrack->addTrack(stage.scene.pictures);
  emptyTrack->addTrack(nullptr);
  stage.scene.expectRefusal<OrvantaException>(emptyTrack, "attempting to use a null track");
  EXPECT_EQ(stage.clipboardSize(), 0u);
}

TEST(CopyRangeClippingCmd, WritesNoAttributesAndACloneSharesTheClipping) {
  ClippingScene stage;
  auto const copy =
      CopyRangeClippingCmd::create(stage.scene.project->timeline(), Range<OrvTime>(0, 400), "a");
  copy->addTrack(stage.scene.overlays);
  ASSERT_TRUE(stage.scene.project->execute(copy));
  EXPECT_EQ(writeXml(*copy), "<CopyRangeClippingCmd id=\"1\"  />\n");
  EXPECT_EQ(copy->description(), "");
  std::unique_ptr<CopyRangeClippingCmd> const twin(copy->clone());
  // The very same clipping is expected, whereas a redo of the command would make a new one.
  EXPECT_EQ(twin->clipping(), copy->clipping());
  EXPECT_EQ(twin->tracks(), copy->tracks());
  EXPECT_EQ(twin->range(), Range<OrvTime>(0, 400));
  EXPECT_EQ(twin->timeline(), copy->timeline());
}

}  // namespace
}  // namespace Orvanta
