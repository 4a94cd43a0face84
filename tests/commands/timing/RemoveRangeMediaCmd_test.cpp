/*
 * Checks that removing a time range from the given tracks cuts the medias crossing its ends and
 * takes out what lies between. The fixture lays three boxes on one track, a table of ranges runs
 * against that layout, and single tests add links, a media of duration 0 and the written XML. A
 * command gets its tracks through addTrack before it runs. Spans and step counts are read after
 * the round trip, which leaves the command done.
 */
#include "orvanta/commands/timing/RemoveRangeMediaCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/commands/links/LinkCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::trackSpans;
using testing::writeXml;

class RemoveRangeMediaCmdTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the scene has to stay above the boxes that
  // are placed through it.
  CommandScene scene;
  std::shared_ptr<TextBox> a = scene.placedBox(scene.pictures, 0, 10);
  std::shared_ptr<TextBox> b = scene.placedBox(scene.pictures, 20, 30);
  std::shared_ptr<TextBox> c = scene.placedBox(scene.pictures, 60, 10);
};

struct Cleared {
  char const* name;
  // A range is a start and a duration, not two ends: {25, 40} reaches from 25 to 65.
  Range<OrvTime> range;
  int passes;
  char const* spans;
  // The expected counts fit one step per split and one per removal: {25, 40} needs two of each, so
  // 4, while {15, 40} holds b on 20-50 whole and needs 1.
  std::size_t steps;
};

class RemoveRangeCases : public RemoveRangeMediaCmdTest,
                         public ::testing::WithParamInterface<Cleared> {};

TEST_P(RemoveRangeCases, OnlyWhatLiesInsideTheRangeGoes) {
  auto const command = RemoveRangeMediaCmd::create(scene.project->timeline(), GetParam().range);
  // With 0 passes the command has no track and must change nothing; with 2 it is given the same
  // track twice and must still cut it only once.
  for (int i = 0; i < GetParam().passes; ++i) {
    command->addTrack(scene.pictures);
  }
  scene.expectRoundTrip(command);
  EXPECT_EQ(trackSpans(*scene.pictures), GetParam().spans);
  EXPECT_EQ(command->numUndoCommands(), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveRangeCases,
    ::testing::Values(
        // B split at 25, C at 65; the pieces inside go.
        Cleared{"SplitAtBothEnds", {25, 40}, 1, "0-10 20-25 65-70", 4},
        Cleared{"TheSameTrackTwice", {25, 40}, 2, "0-10 20-25 65-70", 4},
        Cleared{"AMediaAcrossTheWholeRange", {30, 10}, 1, "0-10 20-30 40-50 60-70", 3},
        Cleared{"AMediaWhollyInside", {15, 40}, 1, "0-10 60-70", 1},
        Cleared{"MediaThatOnlyTouch", {10, 10}, 1, "0-10 20-50 60-70", 0},
        Cleared{"AnEmptyRange", {0, 0}, 1, "0-10 20-50 60-70", 0},
        Cleared{"NoTracks", {0, 100}, 0, "0-10 20-50 60-70", 0}),
    [](auto const& info) { return std::string(info.param.name); });

// The partner has the same range as b, so both are left with 20-25. The unlinked box on 55-75
// shows that the second track is still cut for itself, at 65.
TEST_F(RemoveRangeMediaCmdTest, LinkedMediaOnALaterTrackGoWithTheirPartners) {
  auto const partner = scene.placedBox(scene.overlays, 20, 30);
  scene.placedBox(scene.overlays, 55, 20);
  ASSERT_TRUE(scene.project->execute(LinkCmd::create(b, partner)));
  auto const command =
      RemoveRangeMediaCmd::create(scene.project->timeline(), Range<OrvTime>(25, 40));
  command->addTrack(scene.pictures);
  command->addTrack(scene.overlays);
  scene.expectRoundTrip(command);
  EXPECT_EQ(trackSpans(*scene.pictures), "0-10 20-25 65-70");
  EXPECT_EQ(trackSpans(*scene.overlays), "20-25 65-75");
}

TEST_F(RemoveRangeMediaCmdTest, AMediaOfDurationZeroInsideAnotherDoesNotHideIt) {
  // Z of duration 0 at 35, inside B on [20, 50). Around it, B is cut as it would be without Z,
  // which stays where it is.
  scene.placedBox(scene.pictures, 35, 0);
  auto const around =
      RemoveRangeMediaCmd::create(scene.project->timeline(), Range<OrvTime>(30, 10));
  around->addTrack(scene.pictures);
  scene.expectRoundTrip(around);
  EXPECT_EQ(trackSpans(*scene.pictures), "0-10 20-30 35-35 40-50 60-70");
  // The second half needs b whole again, on 20-50.
  scene.project->undo();
  // Up to Z, 35 lies inside B all the same; B's piece after the range cannot start where Z
  // starts, and the track refuses it.
  auto const upTo = RemoveRangeMediaCmd::create(scene.project->timeline(), Range<OrvTime>(25, 10));
  upTo->addTrack(scene.pictures);
  scene.expectRefusal<CollisionException>(upTo, "Collision exception.");
}

TEST_F(RemoveRangeMediaCmdTest, WritesTheTargetAndTheRange) {
  auto const command =
      RemoveRangeMediaCmd::create(scene.project->timeline(), Range<OrvTime>(25, 40));
  command->addTrack(scene.pictures);
  std::string const expected = "<RemoveRangeMediaCmd id=\"1\" target=\"" +
                               Command::pointerText(scene.project->timeline().get()) +
                               "\" range=\"(25,40)\" />\n";
  EXPECT_EQ(writeXml(*command), expected);
  EXPECT_EQ(command->description(), "");
  std::unique_ptr<RemoveRangeMediaCmd> const copy(command->clone());
  EXPECT_EQ(writeXml(*copy), expected);
  // The XML does not name the tracks, so the clone's tracks are compared separately.
  EXPECT_EQ(copy->tracks(), command->tracks());
}

}  // namespace
}  // namespace Orvanta
