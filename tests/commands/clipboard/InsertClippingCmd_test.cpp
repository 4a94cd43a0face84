/*
 * Inserts a clipping into a timeline at a given time: media from that time on are first pushed
 * back by the clipping's length on every track, then the copies are placed on the tracks they are
 * mapped to. A map joins a track of the clipping to a track of the project and is added before the
 * command runs. The fixture supplies a scene and a clipping copied from its pictures track.
 * Without maps only the pushing takes place.
 */
#include "orvanta/commands/clipboard/InsertClippingCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/clipboard/CopyRangeClippingCmd.h"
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
using Starts = std::vector<OrvTime>;

// Reduces a track to the start times of its media, in the order placedOn gives them, so that a
// whole layout compares with one list.
Starts startsOn(Track const& track) {
  Starts starts;
  for (auto const& [start, media] : ClippingScene::placedOn(track)) {
    starts.push_back(start);
  }
  return starts;
}

using InsertClippingCmdTest = testing::CopiedPicturesTest;

// Every track of the two mixers moves its media from 100 on by 200; the copies fill the gap.
TEST_F(InsertClippingCmdTest, MakesRoomOnEveryTrackAndPlacesTheCopiesInIt) {
  auto const insert = std::make_shared<InsertClippingCmd>(clipping, 100);
  insert->addTrackMap(clipTrack(), stage.scene.pictures);
  stage.scene.expectRoundTrip(insert, [&] {
    // The clipping is 200 long, so the boxes at 100 and 250 go to 300 and 450. The copies, at 0
    // and 150 within the clipping, land at 100 + 0 = 100 and 100 + 150 = 250.
    EXPECT_EQ(startsOn(*stage.scene.pictures), (Starts{100, 250, 300, 450}));
    // Overlays is not mapped and still moves, 400 + 200 = 600, which keeps the tracks in step.
    EXPECT_EQ(startsOn(*stage.scene.overlays), Starts{600});
  });
  // A room-maker per visual and audio track, then the two placements.
  EXPECT_EQ(insert->numUndoCommands(), 5u);
}

TEST_F(InsertClippingCmdTest, WithoutMapsOnlyMakesRoom) {
  auto const insert = std::make_shared<InsertClippingCmd>(clipping, 0);
  stage.scene.expectRoundTrip(insert, [&] {
    // Nothing fills the 200 opened at time 0, so the track now begins with 100 + 200 = 300.
    EXPECT_EQ(startsOn(*stage.scene.pictures), (Starts{300, 450}));
    EXPECT_EQ(startsOn(*stage.scene.overlays), Starts{600});
  });
}

// A clipping taken in another project is refused before any track of this one moves, whether a
// map sends its copies onto a track or none does.
TEST_F(InsertClippingCmdTest, RefusesAClippingOfAnotherProjectBeforeMakingRoom) {
  // A second scene of the same make: the clipping differs from a usable one just in the project it
  // belongs to.
  ClippingScene const elsewhere;
  auto const theirs =
      Clipping::create(elsewhere.scene.project->timeline(), Range<OrvTime>(0, 400),
                       Clipping::TrackSet{elsewhere.scene.pictures}, "theirs", true);
  auto const unmapped = std::make_shared<InsertClippingCmd>(theirs, 100);
  auto const mapped = std::make_shared<InsertClippingCmd>(theirs, 100);
  mapped->addTrackMap(theirs->timeline()->visualMixer()->trackAtIndex(0), stage.scene.pictures);
  for (auto const& insert : {unmapped, mapped}) {
    stage.scene.expectRefusal<OrvantaException>(insert, "clipping doesn't belong to project");
  }
}

TEST_F(InsertClippingCmdTest, WritesClippingAndTimeAndACloneStartsAfresh) {
  auto const insert = std::make_shared<InsertClippingCmd>(clipping, 100);
  insert->addTrackMap(clipTrack(), stage.scene.pictures);
  EXPECT_EQ(writeXml(*insert), "<InsertClippingCmd id=\"1\" clipping=\"" +
                                   Command::pointerText(clipping.get()) + "\" time=\"100\" />\n");
  EXPECT_EQ(insert->description(), "");
  ASSERT_TRUE(stage.scene.project->execute(insert));
  std::unique_ptr<InsertClippingCmd> const twin(insert->clone());
  EXPECT_EQ(twin->clipping(), clipping);
  EXPECT_EQ(twin->time(), 100);
  // Maps are not cloned, so the twin would only make room until addTrackMap is called on it.
  EXPECT_FALSE(twin->hasMapping(clipTrack()));
  EXPECT_EQ(twin->numUndoCommands(), 0u);
  // The constructor itself throws, so a command without a clipping never comes to be.
  EXPECT_EQ(exactRefusal<OrvantaException>([] { InsertClippingCmd(nullptr, 0); }),
            "attempting to use a null clipping");
}

}  // namespace
}  // namespace Orvanta
