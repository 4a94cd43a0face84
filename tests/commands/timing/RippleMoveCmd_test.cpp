/*
 * Checks that a ripple moves a given media and the later ones on its track by one offset, and that
 * undo and redo restore both the spans and the lookup by time. The fixture leaves a gap before b
 * and none between b and c, which makes the order of the single moves matter. Further tests cover
 * a collision, a media of another track, linked medias and the written XML.
 */
#include "orvanta/commands/timing/RippleMoveCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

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

class RippleMoveCmdTest : public ::testing::Test {
 protected:
  CommandScene scene;
  // Each next to the other, so that a move made in the wrong order collides.
  std::shared_ptr<TextBox> a = scene.placedBox(scene.pictures, 0, 10);
  std::shared_ptr<TextBox> b = scene.placedBox(scene.pictures, 20, 10);
  std::shared_ptr<TextBox> c = scene.placedBox(scene.pictures, 30, 10);
};

struct Ripple {
  char const* name;
  OrvTime offset;
  char const* spans;
};

class RippleMoveCases : public RippleMoveCmdTest, public ::testing::WithParamInterface<Ripple> {};

// For offset 5, c has to move first, since b on 25-35 would overlap c on 30-40. For -5, b has to
// move first, since c on 25-35 would overlap b on 20-30. Box a lies before b and stays, so there
// are two steps, even for offset 0.
TEST_P(RippleMoveCases, TheMediaAndEveryLaterOneMoveInAnOrderThatNeverCollides) {
  auto const command = RippleMoveCmd::create(scene.pictures, b, GetParam().offset);
  scene.expectRoundTrip(command);
  EXPECT_EQ(trackSpans(*scene.pictures), GetParam().spans);
  EXPECT_EQ(command->numUndoCommands(), 2U);
}

INSTANTIATE_TEST_SUITE_P(Cases, RippleMoveCases,
                         ::testing::Values(Ripple{"Later", 5, "0-10 25-35 35-45"},
                                           Ripple{"Earlier", -5, "0-10 15-25 25-35"},
                                           Ripple{"None", 0, "0-10 20-30 30-40"}),
                         [](auto const& info) { return std::string(info.param.name); });

// The media at a time follows the ripple, its undo and its redo.
TEST_F(RippleMoveCmdTest, TheMediaAtATimeFollowsTheMovedMedia) {
  Track const& track = *scene.pictures;
  // The first of the pair is the media reaching up to the time, the second the one going on from
  // it. Inside a media both are the same; where two touch they differ, and where nothing follows
  // the second is null.
  auto const at = [&track](OrvTime t) {
    Pair<std::shared_ptr<Media const>> const pair = track.mediaAtTime(t);
    return std::make_pair(pair.first.get(), pair.second.get());
  };
  using Found = std::pair<Media const*, Media const*>;
  ASSERT_TRUE(scene.project->execute(RippleMoveCmd::create(scene.pictures, b, 5)));
  // The ripple puts b on 25-35 and c on 35-45, so 22, inside b before, now falls in the gap.
  EXPECT_EQ(at(22), Found(nullptr, nullptr));
  EXPECT_EQ(at(35), Found(b.get(), c.get()));
  EXPECT_EQ(at(44), Found(c.get(), c.get()));
  scene.project->undo();
  EXPECT_EQ(at(22), Found(b.get(), b.get()));
  EXPECT_EQ(at(30), Found(b.get(), c.get()));
  EXPECT_EQ(at(44), Found(nullptr, nullptr));
  scene.project->redo();
  EXPECT_EQ(at(35), Found(b.get(), c.get()));
  EXPECT_EQ(at(45), Found(c.get(), nullptr));
}

// Moved by -15, b would cover 5-15 and overlap a on 0-10. The spans afterwards must be those of
// the fixture, with c back in place too.
TEST_F(RippleMoveCmdTest, ACollisionUndoesTheMovesMade) {
  // B reaches A after C has moved.
  scene.expectRefusal<CollisionException>(RippleMoveCmd::create(scene.pictures, b, -15),
                                          "Collision exception.");
  EXPECT_EQ(trackSpans(*scene.pictures), "0-10 20-30 30-40");
}

// A media of another track is no error: the command succeeds with no steps. A null track, in
// contrast, is refused.
TEST_F(RippleMoveCmdTest, AMediaNotOnTheTrackMovesNothing) {
  auto const elsewhere = scene.placedBox(scene.overlays, 20, 10);
  auto const command = RippleMoveCmd::create(scene.pictures, elsewhere, 5);
  scene.expectRoundTrip(command);
  EXPECT_EQ(command->numUndoCommands(), 0U);
  EXPECT_EQ(trackSpans(*scene.pictures), "0-10 20-30 30-40");
  scene.expectRefusal<OrvantaException>(RippleMoveCmd::create(nullptr, b, 5),
                                        "attempting to use a null track");
}

// The partner of c moves with it from 30 to 40, while the unlinked box at 60 on the partner's
// track stays.
TEST_F(RippleMoveCmdTest, LinkedMediaOnOtherTracksMoveAlongWithoutRipplingTheirTracks) {
  auto const partner = scene.placedBox(scene.overlays, 30, 10);
  scene.placedBox(scene.overlays, 60, 10);
  ASSERT_TRUE(scene.project->execute(LinkCmd::create(c, partner)));
  scene.expectRoundTrip(RippleMoveCmd::create(scene.pictures, b, 10));
  EXPECT_EQ(trackSpans(*scene.pictures), "0-10 30-40 40-50");
  EXPECT_EQ(trackSpans(*scene.overlays), "40-50 60-70");
}

TEST_F(RippleMoveCmdTest, WritesTrackMediaAndOffset) {
  auto const command = RippleMoveCmd::create(scene.pictures, b, -5);
  std::string const expected = "<RippleMoveCmd id=\"1\" track=\"" +
                               Command::pointerText(scene.pictures.get()) + "\" media=\"" +
                               Command::pointerText(static_cast<Media const*>(b.get())) +
                               "\" offset=\"-5\" />\n";
  EXPECT_EQ(writeXml(*command), expected);
  EXPECT_EQ(command->description(), "");
  std::unique_ptr<RippleMoveCmd> const copy(command->clone());
  EXPECT_EQ(writeXml(*copy), expected);
}

}  // namespace
}  // namespace Orvanta
