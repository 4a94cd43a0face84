/*
 * Checks a ripple that starts at a time instead of at a media: a media lying across that time is
 * split first, and what follows it moves by the offset. The table covers the places a location can
 * fall, and single tests cover a media of duration 0, linked tracks, a command without tracks and
 * the written XML. Tracks have to be added before the command runs, and adding one twice has no
 * further effect.
 */
#include "orvanta/commands/timing/SplittingRippleMoveCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "orvanta/commands/links/LinkCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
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

class SplittingRippleMoveCmdTest : public ::testing::Test {
 protected:
  CommandScene scene;
  std::shared_ptr<TextBox> a = scene.placedBox(scene.pictures, 0, 10);
  std::shared_ptr<TextBox> b = scene.placedBox(scene.pictures, 20, 10);
  std::shared_ptr<TextBox> c = scene.placedBox(scene.pictures, 40, 10);
};

struct Location {
  char const* name;
  OrvTime location;
  char const* spans;
  // Counts the split and the ripple of the track: 2 where a media is cut, 1 where the location is
  // a start or in a gap, 0 where nothing follows it.
  std::size_t steps;
};

class SplittingRippleCases : public SplittingRippleMoveCmdTest,
                             public ::testing::WithParamInterface<Location> {};

// For location 25 and offset 10, b on 20-30 leaves 20-25 behind, its other piece goes from 25-30
// to 35-40, and c goes from 40-50 to 50-60.
TEST_P(SplittingRippleCases, SplitsTheMediaAcrossTheLocationAndRipplesFromThere) {
  auto const command = SplittingRippleMoveCmd::create(GetParam().location, 10);
  command->addTrack(scene.pictures);
  command->addTrack(scene.pictures);
  EXPECT_EQ(command->tracks().size(), 1U);
  scene.expectRoundTrip(command);
  EXPECT_EQ(trackSpans(*scene.pictures), GetParam().spans);
  EXPECT_EQ(command->numUndoCommands(), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplittingRippleCases,
    ::testing::Values(Location{"InsideAMedia", 25, "0-10 20-25 35-40 50-60", 2},
                      Location{"AtAMediasStart", 20, "0-10 30-40 50-60", 1},
                      Location{"InAGap", 15, "0-10 30-40 50-60", 1},
                      Location{"AfterTheLastMedia", 60, "0-10 20-30 40-50", 0}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(SplittingRippleMoveCmdTest, AMediaOfDurationZeroAtTheLocationDoesNotHideTheOneAcrossIt) {
  // Z of duration 0 at 25, inside B on [20, 30): B is split there as it would be without Z, and
  // its piece after the location cannot start where Z starts: the track refuses it, where
  // rippling from Z alone would leave B across the room made.
  scene.placedBox(scene.pictures, 25, 0);
  auto const command = SplittingRippleMoveCmd::create(25, 10);
  command->addTrack(scene.pictures);
  scene.expectRefusal<CollisionException>(command, "Collision exception.");
  // The refusal must also take back the split, so b is whole again.
  EXPECT_EQ(trackSpans(*scene.pictures), "0-10 20-30 25-25 40-50");
}

// This differs from the removal of a range, which without tracks succeeds and does nothing.
TEST_F(SplittingRippleMoveCmdTest, WithoutTracksItIsRefused) {
  scene.expectRefusal<OrvantaException>(SplittingRippleMoveCmd::create(25, 10),
                                        "can't perform a splitting ripple move without tracks");
}

// If both tracks rippled, the linked pieces would move twice, once for each track.
TEST_F(SplittingRippleMoveCmdTest, OfTwoTracksLinkedAtTheLocationOnlyOneRipples) {
  auto const partner = scene.placedBox(scene.overlays, 20, 10);
  scene.placedBox(scene.overlays, 40, 10);
  ASSERT_TRUE(scene.project->execute(LinkCmd::create(b, partner)));
  auto const command = SplittingRippleMoveCmd::create(25, 10);
  // The overlays are added first, yet this order does not decide which track ripples.
  command->addTrack(scene.overlays);
  command->addTrack(scene.pictures);
  scene.expectRoundTrip(command);
  // The tracks are taken in address order: the first ripples; on the other only the piece
  // linked to the moved piece moves.
  std::set<std::shared_ptr<Track const>> const order{scene.pictures, scene.overlays};
  // The addresses can differ from run to run, so the test works out the order with a set of its
  // own and accepts the result that belongs to it. On the other track the moved piece on 35-40
  // ends just where the resting box on 40-50 starts.
  bool const picturesFirst = *order.begin() == scene.pictures;
  EXPECT_EQ(trackSpans(*scene.pictures),
            picturesFirst ? "0-10 20-25 35-40 50-60" : "0-10 20-25 35-40 40-50");
  EXPECT_EQ(trackSpans(*scene.overlays), picturesFirst ? "20-25 35-40 40-50" : "20-25 35-40 50-60");
}

TEST_F(SplittingRippleMoveCmdTest, WritesLocationAndOffsetButNoTracks) {
  auto const command = SplittingRippleMoveCmd::create(100, -20);
  command->addTrack(scene.pictures);
  EXPECT_EQ(writeXml(*command),
            "<SplittingRippleMoveCmd id=\"1\" location=\"100\" offset=\"-20\" />\n");
  EXPECT_EQ(command->description(), "");
  std::unique_ptr<SplittingRippleMoveCmd> const copy(command->clone());
  // The tracks are left out of the XML, so the clone has to be asked for them directly.
  EXPECT_EQ(copy->tracks(), command->tracks());
  EXPECT_EQ(copy->location(), 100);
  EXPECT_EQ(copy->offset(), -20);
}

}  // namespace
}  // namespace Orvanta
