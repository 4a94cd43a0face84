/*
 * Places the copies of a clipping on mapped tracks at a given time without moving what is already
 * there. The copies must therefore fit: a collision stops the command, and what it had placed is
 * taken off again. Undo removes the copies and redo puts the same objects back. The clipping has
 * to belong to the project the command runs in, which is checked even when no track is mapped.
 */
#include "orvanta/commands/clipboard/PutClippingCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/clipboard/CopyRangeClippingCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ClippingScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::ClippingScene;
using testing::exactRefusal;
using testing::writeXml;

using PutClippingCmdTest = testing::CopiedPicturesTest;

TEST_F(PutClippingCmdTest, PlacesTheCopiesAtTheTimeAndTakesThemBackOnUndo) {
  auto const put = std::make_shared<PutClippingCmd>(clipping, 1000);
  put->addTrackMap(clipTrack(), stage.scene.overlays);
  // Keeps the media pointers along with the times, so the comparison after the trip tests identity
  // and not just position.
  std::vector<std::pair<OrvTime, Media const*>> placed;
  stage.scene.expectRoundTrip(put, [&] {
    placed = ClippingScene::placedOn(*stage.scene.overlays);
    // Overlays had one box and gains two copies, 1 + 2 = 3; the old box comes earlier in time and
    // stays at index 0.
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[1].first, 1000);
    // The second copy lies 150 into the clipping: 1000 + 150 = 1150.
    EXPECT_EQ(placed[2].first, 1150);
  });
  // Redo put back the very same copies.
  EXPECT_EQ(ClippingScene::placedOn(*stage.scene.overlays), placed);
  // The clipping still holds its own two media, so it can be placed again.
  EXPECT_EQ(ClippingScene::placedOn(*clipTrack()).size(), 2u);
}

// The second copy lands on the box at 1150: the first copy is taken off again.
TEST_F(PutClippingCmdTest, ACollisionLeavesTheProjectAsItWas) {
  // This box covers 1120 to 1170, so the copy due at 1150 falls inside it, while the one at 1000
  // is placed before the clash.
  stage.scene.placedBox(stage.scene.overlays, 1120, 50);
  auto const put = std::make_shared<PutClippingCmd>(clipping, 1000);
  put->addTrackMap(clipTrack(), stage.scene.overlays);
  std::string const before = stage.scene.document();
  // The exception leaves execute(), yet the document must read as it did before the first copy was
  // placed.
  EXPECT_THROW(stage.scene.project->execute(put), CollisionException);
  EXPECT_EQ(stage.scene.document(), before);
}

TEST_F(PutClippingCmdTest, WritesClippingAndTimeAndACloneSharesItsHistory) {
  auto const put = std::make_shared<PutClippingCmd>(clipping, 1000);
  put->addTrackMap(clipTrack(), stage.scene.overlays);
  EXPECT_EQ(writeXml(*put), "<PutClippingCmd id=\"1\" clipping=\"" +
                                Command::pointerText(clipping.get()) + "\" time=\"1000\" />\n");
  EXPECT_EQ(put->description(), "");
  ASSERT_TRUE(stage.scene.project->execute(put));
  std::unique_ptr<PutClippingCmd> const twin(put->clone());
  EXPECT_EQ(twin->clipping(), clipping);
  // Both placements come along with the clone, and so does the map, where a clone of the inserting
  // command starts with neither.
  EXPECT_EQ(twin->numUndoCommands(), 2u);
  EXPECT_TRUE(twin->hasMapping(clipTrack()));
}

// Nothing of a clipping taken in another project is placed here, whether a map sends its copies
// onto a track or none does.
TEST_F(PutClippingCmdTest, RefusesAClippingOfAnotherProjectBeforePlacingAnything) {
  // The other project has the same layout, so times or tracks cannot be the cause of the refusal.
  ClippingScene const elsewhere;
  auto const theirs =
      Clipping::create(elsewhere.scene.project->timeline(), Range<OrvTime>(0, 400),
                       Clipping::TrackSet{elsewhere.scene.pictures}, "theirs", true);
  auto const unmapped = std::make_shared<PutClippingCmd>(theirs, 1000);
  auto const mapped = std::make_shared<PutClippingCmd>(theirs, 1000);
  mapped->addTrackMap(theirs->timeline()->visualMixer()->trackAtIndex(0), stage.scene.overlays);
  for (auto const& put : {unmapped, mapped}) {
    stage.scene.expectRefusal<OrvantaException>(put, "clipping doesn't belong to project");
  }
}

// Plain TEST under a different suite name, as GoogleTest does not let TEST and TEST_F share a
// suite; no scene is needed, since the constructor throws.
TEST(PutClippingCmd, RefusesAnEmptyClipping) {
  EXPECT_EQ(exactRefusal<OrvantaException>([] { PutClippingCmd(nullptr, 0); }),
            "attempting to use a null clipping");
}

}  // namespace
}  // namespace Orvanta
