/*
 * Checks how a GroupCmd moves a list of media into one new group on a mixer, and that executing,
 * undoing and redoing it agree with each other. The fixture builds a mixer of four tracks, places
 * labelled boxes on them, runs the command through the scene's round trip and compares the outcome
 * with a one-line text layout. Labels are keyed by address, so a label inside a group shows that
 * the very same media was moved there. Further tests cover where the group lands, what is refused,
 * failing allocations and cloning.
 */
#include "orvanta/commands/structure/GroupCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/FailingAllocations.h"
#include "support/media/NestedGroups.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/XmlWrite.h"
#include "support/timeline/MixerLayout.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::FailingAllocations;
using testing::layoutOf;
using testing::MediaLabels;
using testing::nestedGroups;
using testing::writeXml;

// The command scene with a named mixer "main" of four generic tracks, the kind that takes
// groups; boxes placed there carry labels for the layout.
class GroupCmdTest : public ::testing::Test {
 protected:
  GroupCmdTest() {
    // Index -1 appends, so tracks[i] matches the i-th bracket of the layout text, counted from 0.
    for (int i = 0; i < 4; ++i) {
      tracks.push_back(scene.project->newTrack(main, -1));
    }
  }

  // `start` and `end` are both positions, but the scene takes a length: placed("a", 2, 100, 200)
  // hands on start 100 and length 100.
  std::shared_ptr<TextBox> placed(char const* label, int track, OrvTime start, OrvTime end) {
    auto const box = scene.placedBox(tracks[track], start, end - start);
    labels[box.get()] = label;
    return box;
  }

  // Groups `medias` on the main mixer, round trip checked; the group is labelled "G".
  std::shared_ptr<GroupCmd> grouped(std::vector<std::shared_ptr<Media const>> const& medias) {
    auto const command = GroupCmd::create(main);
    for (auto const& media : medias) {
      command->addMedia(media);
    }
    // The label can only be set from the callback: group() is null until the command has run, and
    // without the entry the layout has no name for the group.
    scene.expectRoundTrip(command, [&] { labels[command->group().get()] = "G"; });
    return command;
  }

  std::string layout() const { return layoutOf(*main, labels); }

  // The order of these members matters: `main` is initialised from scene.project, so `scene` has
  // to be constructed before it.
  CommandScene scene;
  std::shared_ptr<Mixer> main = scene.project->newMixer("main");
  std::vector<std::shared_ptr<Track>> tracks;
  MediaLabels labels;
};

TEST_F(GroupCmdTest, GroupsTwoTracksInTheOrderOfTheMixerKeepingTheDistances) {
  auto const a = placed("a", 2, 100, 200);
  auto const b = placed("b", 0, 150, 400);
  auto const c = placed("c", 2, 300, 350);
  auto const command = GroupCmd::create(main);
  command->addMedia(a);
  command->addMedia(b);
  command->addMedia(c);
  EXPECT_EQ(writeXml(*command), "<GroupCmd id=\"1\"  />\n");
  EXPECT_EQ(command->description(), "");
  EXPECT_EQ(command->group(), nullptr);

  scene.expectRoundTrip(command, [&] { labels[command->group().get()] = "G"; });
  // The span runs from the earliest start, 100, to the latest end, 400, and each media moves back
  // by 100: b 150..400 becomes 50..300, c 300..350 becomes 200..250. Track 1 holds nothing of the
  // list, so the group gets two inner tracks and not three.
  EXPECT_EQ(layout(), "[G 100-400 {[b 50-300] [a 0-100 c 200-250]}] [] [] []");
  // Executing turns the order of adding, a b c, into the order of the mixer: b on track 0 comes
  // ahead of a and c on track 2.
  EXPECT_EQ(command->media(), (std::vector<std::shared_ptr<Media const>>{b, a, c}));
  EXPECT_EQ(command->mixer(), main);
}

TEST_F(GroupCmdTest, GroupsThreeTracksWithTheirEffectsAndEdgeModifications) {
  auto const a = placed("a", 0, 0, 50);
  a->addEffect(std::make_shared<testing::FakeEffect>("blur", scene.project));
  auto const b = placed("b", 1, 20, 80);
  b->addLeftEdgeModification("fade", EdgeModification(b->opacity(), FadeInFunc()));
  auto const c = placed("c", 3, 60, 90);
  // Added as c, a, b, yet the inner tracks have to follow the tracks they came from.
  grouped({c, a, b});
  EXPECT_EQ(layout(), "[G 0-90 {[a 0-50] [b 20-80] [c 60-90]}] [] [] []");
  // a and b are the same objects after the move, so what was attached to them before it has to be
  // there still.
  EXPECT_EQ(a->numEffects(), 1);
  EXPECT_EQ(b->leftEdgeModifications("fade").size(), 1u);
}

// Where the group goes: a at 100..200 on track 1 and b at 150..400 on track 3 make a group over
// 100..400 whose top track is track 1; other media may stand in the way.
struct Placement {
  // Becomes the suffix of the test's name, so it has to be unique among the cases and made of
  // letters, digits or underscores.
  char const* name;
  struct Blocker {
    int track;
    OrvTime start;
    OrvTime end;
  };
  std::vector<Blocker> blockers;
  char const* layout;
};

class GroupPlacementTest : public GroupCmdTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(GroupPlacementTest, TheGroupGoesToTheFirstTrackFromTheTopThatIsFreeOverItsSpan) {
  for (auto const& blocker : GetParam().blockers) {
    // Blockers share tracks with a and b, so the cases keep them clear of both: 100..150 on track
    // 3 ends just where b starts.
    placed("x", blocker.track, blocker.start, blocker.end);
  }
  grouped({placed("a", 1, 100, 200), placed("b", 3, 150, 400)});
  EXPECT_EQ(layout(), GetParam().layout);
}

// Spans are half-open and the search only goes down from track 1, so an empty track 0 is passed
// over even when track 1 is taken. In TopTrackTaken, x at 390..420 shares 390..400 with the group,
// which drops to track 2. In FirstFreeBelow, x at 399..500 shares a single unit, 399..400, and
// that is enough to push the group on to track 3. When no track from there down is free, a fifth
// is appended and the command still succeeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupPlacementTest,
    ::testing::Values(Placement{"TopTrackFree", {}, "[] [G 100-400 {[a 0-100] [b 50-300]}] [] []"},
                      Placement{"TouchingMediaDoNotBlock",
                                {{1, 50, 100}, {1, 400, 450}},
                                "[] [x 50-100 G 100-400 {[a 0-100] [b 50-300]} x 400-450] [] []"},
                      Placement{"TopTrackTaken",
                                {{1, 390, 420}},
                                "[] [x 390-420] [G 100-400 {[a 0-100] [b 50-300]}] []"},
                      Placement{"FirstFreeBelow",
                                {{1, 390, 410}, {2, 399, 500}},
                                "[] [x 390-410] [x 399-500] [G 100-400 {[a 0-100] [b 50-300]}]"},
                      Placement{
                          "NoneFreeBelowAppendsATrack",
                          {{0, 0, 1000}, {1, 390, 420}, {2, 0, 500}, {3, 100, 150}},
                          "[x 0-1000] [x 390-420] [x 0-500] [x 100-150] [G 100-400 {[a 0-100] [b "
                          "50-300]}]"}),
    [](::testing::TestParamInfo<Placement> const& info) { return std::string(info.param.name); });

TEST_F(GroupCmdTest, AMediaLinkedOutsideTheListLeavesTheTimelineWithoutBeingGrouped) {
  auto const a = placed("a", 0, 0, 50);
  auto const b = placed("b", 1, 10, 40);
  auto const voice = scene.placedSound(scene.sounds, 10, 30);
  // Through this link, removing b takes the sound off its track too; as the sound is not in the
  // list, nothing puts it into the group.
  voice->joinLinkGroup(b);
  grouped({a, b});
  EXPECT_EQ(layout(), "[G 0-50 {[a 0-50] [b 10-40]}] [] [] []");
  EXPECT_EQ(scene.sounds->numMedias(), 0);
  EXPECT_TRUE(voice->parentTrack().expired());
  EXPECT_TRUE(b->isLinked(voice));
  // The undo has to bring back the sound as well, though the command was never given it.
  scene.project->undo();
  EXPECT_EQ(voice->parentTrack().lock(), scene.sounds);
}

TEST_F(GroupCmdTest, TwoMediaOfTheListLinkedToEachOtherAreRefused) {
  auto const a = placed("a", 0, 0, 50);
  auto const b = placed("b", 1, 0, 50);
  // Removing one of the pair already takes the other off its track, so when the other's own turn
  // comes it has no parent left and the command refuses.
  a->joinLinkGroup(b);
  auto const command = GroupCmd::create(main);
  command->addMedia(a);
  command->addMedia(b);
  scene.expectRefusal<OrvantaException>(command, "attempting to remove with null parent");
  EXPECT_EQ(layout(), "[a 0-50] [b 0-50] [] []");
  // The group made stays the command's, on no track.
  ASSERT_NE(command->group(), nullptr);
  EXPECT_TRUE(command->group()->parentTrack().expired());
}

// Grouping a group with a media inside it, when its own track is taken over the span: the first
// free track below is the one inside the group, where the new group, which holds that group,
// cannot go.
TEST_F(GroupCmdTest, RefusesToPlaceTheNewGroupInsideAGroupItHolds) {
  auto const held = Group::create(Range<OrvTime>(0, 100), scene.project);
  auto const inside = held->mixer()->newTrack<GenericTrack>(-1);
  auto const box = scene.box(100);
  inside->addMedia(box, 200);
  scene.project->execute(AddMediaCmd::create(tracks[0], held, 0));
  // The box starts at 200 and `held` at 0, so the common span runs across x at 150..250, and
  // tracks[0] cannot take the new group.
  placed("x", 0, 150, 250);

  // The command works on the inner mixer while `held` lies on a track of the outer one, so the
  // list spans two mixers.
  auto const command = GroupCmd::create(held->mixer());
  command->addMedia(held);
  command->addMedia(box);
  scene.expectRefusal<OrvantaException>(command, "a group cannot contain itself");
  EXPECT_EQ(held->parentTrack().lock(), tracks[0]);
  EXPECT_EQ(box->parentTrack().lock(), inside);
}

// Grouping puts what it groups one level deeper: a chain of groups at the limit is not grouped,
// one level shorter is.
TEST_F(GroupCmdTest, RefusesToNestGroupsPastTheLimit) {
  auto const atLimit = nestedGroups(scene.project, kMaxGroupNesting).outermost;
  scene.project->execute(AddMediaCmd::create(tracks[0], atLimit, 0));
  auto const refused = GroupCmd::create(main);
  refused->addMedia(atLimit);
  scene.expectRefusal<OrvantaException>(refused, "groups nested too deeply");
  EXPECT_EQ(atLimit->parentTrack().lock(), tracks[0]);

  // One level fewer leaves room for the level that the new group adds, which brings the chain to
  // the limit exactly.
  auto const shorter = nestedGroups(scene.project, kMaxGroupNesting - 1).outermost;
  scene.project->execute(AddMediaCmd::create(tracks[1], shorter, 200));
  grouped({shorter});
}

TEST_F(GroupCmdTest, RefusalsLeaveTheProjectAsItWas) {
  // Several of the refused commands below list this box, so each refusal has to leave it on its
  // track for the next one to start from the same state.
  auto const a = placed("a", 0, 0, 50);
  {
    auto const command = GroupCmd::create(main);
    command->addMedia(a);
    // This box was never placed, so there is no track to remove it from.
    command->addMedia(scene.box(10));
    scene.expectRefusal<OrvantaException>(command,
                                          "attempting to remove a media with a null track");
  }
  {
    // The visual mixer's tracks take no group.
    auto const command = GroupCmd::create(scene.project->visualMixer());
    command->addMedia(scene.placedBox(scene.pictures, 0, 50));
    scene.expectRefusal<TypeException>(command, "can't add group media to visual tracks");
  }
  {
    // A media on a track of another mixer is the uppermost: the group is placed there.
    auto const command = GroupCmd::create(main);
    command->addMedia(a);
    command->addMedia(scene.placedBox(scene.overlays, 0, 50));
    scene.expectRefusal<TypeException>(command, "can't add group media to visual tracks");
  }
  {
    auto const command = GroupCmd::create(main);
    // Each box is only 10 long, but from -5000000000000000000 to 5000000000000000010 the span
    // measures 10000000000000000010, more than the signed 64-bit maximum of 9223372036854775807.
    command->addMedia(placed("far", 1, -5000000000000000000, -4999999999999999990));
    command->addMedia(placed("late", 1, 5000000000000000000, 5000000000000000010));
    scene.expectRefusal<ValueException<OrvTime>>(command, "grouped media span is out of range");
  }
  {
    // A null mixer gets through create() and addMedia(); the refusal comes on execution.
    auto const command = GroupCmd::create(nullptr);
    command->addMedia(a);
    scene.expectRefusal<OrvantaException>(command, "attempting to use a null mixer");
  }
  // The boxes far and late are here because they were placed before their command was refused; no
  // bracket shows a group.
  EXPECT_EQ(layout(),
            "[a 0-50] [far -5000000000000000000--4999999999999999990 late "
            "5000000000000000000-5000000000000000010] [] []");
}

TEST_F(GroupCmdTest, TheListRefusesAnEmptyMediaAndTheSameMediaTwice) {
  auto const a = placed("a", 0, 0, 50);
  auto const command = GroupCmd::create(main);
  command->addMedia(a);
  // Both refusals come from addMedia() itself, with nothing executed, and leave the one entry in
  // place.
  EXPECT_EQ(exactRefusal<std::runtime_error>([&] { command->addMedia(a); }),
            "adding the same media twice");
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { command->addMedia(nullptr); }),
            "attempting to use a null media");
  EXPECT_EQ(command->media().size(), 1u);
}

// Adding a media that fails for want of memory leaves the list as it was, so the same media may
// be added once memory is back, and then only once.
TEST_F(GroupCmdTest, AnAdditionThatFailsForWantOfMemoryLeavesTheListAsItWas) {
  auto const a = placed("a", 0, 0, 50);
  auto const b = placed("b", 1, 0, 50);
  // Each pass allows one allocation more than the last, so the failure moves through every
  // allocation addMedia() makes, until a pass in which none is refused ends the loop.
  for (int allowed = 0;; ++allowed) {
    SCOPED_TRACE(allowed);
    // A new command per pass, so that the list starts as just a and nothing carries over from the
    // pass before.
    auto const command = GroupCmd::create(main);
    command->addMedia(a);
    bool failed = false;
    int refused = 0;
    {
      // Kept to this inner scope because the checks and the second addMedia() below allocate too
      // and must not be made to fail.
      FailingAllocations failing(allowed);
      try {
        command->addMedia(b);
      } catch (std::bad_alloc const&) {
        failed = true;
      }
      // Read while `failing` still exists. The count is kept apart from `failed` because the loop
      // may only end on a pass without refusals, not merely on one without an exception.
      refused = failing.refused();
    }
    if (failed) {
      EXPECT_EQ(command->media(), (std::vector<std::shared_ptr<Media const>>{a}));
      command->addMedia(b);
    }
    EXPECT_EQ(command->media(), (std::vector<std::shared_ptr<Media const>>{a, b}));
    // After a failed attempt and its retry, b has to be known as a duplicate just as after a plain
    // addition.
    EXPECT_EQ(exactRefusal<std::runtime_error>([&] { command->addMedia(b); }),
              "adding the same media twice");
    if (refused == 0) {
      break;
    }
  }
}

TEST_F(GroupCmdTest, AnEmptyListChangesNothing) {
  auto const command = GroupCmd::create(main);
  std::string const before = scene.document();
  // With no media there is no group to make, so the command succeeds without leaving a group or an
  // inner command behind.
  scene.expectRoundTrip(command);
  EXPECT_EQ(scene.document(), before);
  EXPECT_EQ(command->group(), nullptr);
  EXPECT_EQ(command->numUndoCommands(), 0u);
}

TEST_F(GroupCmdTest, ACloneHasTheMixerAndNothingElse) {
  auto const command = GroupCmd::create(main);
  command->setName("group");
  command->addMedia(placed("a", 0, 0, 50));
  // Executed first, so that there is a group and a list which the clone could carry along by
  // mistake.
  scene.project->execute(command);
  std::shared_ptr<GroupCmd> const copy(command->clone());
  EXPECT_EQ(copy->mixer(), main);
  EXPECT_EQ(copy->name(), "");
  EXPECT_TRUE(copy->media().empty());
  EXPECT_EQ(copy->group(), nullptr);
  EXPECT_EQ(copy->numUndoCommands(), 0u);
}

}  // namespace
}  // namespace Orvanta
