/*
 * Runs one set of checks over a move, a trim at the start and a trim at the end, which the
 * `kKinds` table makes alike from a track, a media and an offset. The first group of tests leaves
 * the commands unexecuted and reads what they hold through their XML, their name and the results
 * of `combine` and `clone`. The second group applies them to a small scene and compares ranges and
 * the written document across edit, undo and redo. Both groups follow one rule: two edits merge if
 * their offsets add up to a usable time, and otherwise stay a pair.
 */
#include "orvanta/commands/AtomicEditCmd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/commands/timing/TrimEndCmd.h"
#include "orvanta/commands/timing/TrimStartCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::FakeClip;
using testing::FakeProject;
using testing::writeXml;

// Makes a command of one kind of the family from its track, media and offset.
using Maker = std::function<std::shared_ptr<AtomicEditCmd>(std::shared_ptr<Track const>,
                                                           std::shared_ptr<Media const>, OrvTime)>;

struct Kind {
  // Has to equal the element name the command writes, since `element` builds the expected XML from
  // it; the pair test also compares it with "MoveCmd" to pick a different kind.
  char const* name;
  Maker make;
};

// The order counts: the round trip test takes the move as index 0, the start trim as 1 and the end
// trim as 2. A new kind belongs at the end, or those cases would test the wrong edit.
Kind const kKinds[] = {
    {"MoveCmd",
     [](auto track, auto media, OrvTime offset) {
       return MoveCmd::create(std::move(track), std::move(media), offset);
     }},
    {"TrimStartCmd",
     [](auto track, auto media, OrvTime offset) {
       return TrimStartCmd::create(std::move(track), std::move(media), offset);
     }},
    {"TrimEndCmd",
     [](auto track, auto media, OrvTime offset) {
       return TrimEndCmd::create(std::move(track), std::move(media), offset);
     }},
};

// The commands here are made, written, combined and cloned but not executed, so the tracks and
// medias serve only as identities to tell apart and need not be connected.
class AtomicEditCmdTest : public ::testing::Test {
 protected:
  // The element a command of `kind` on `on` and `what` with `offset` is written as.
  static std::string element(char const* kind, Track const* on, Media const* what, OrvTime offset) {
    // The id is fixed at 1, which is what each command compared here is expected to write, a
    // merged one included. The pointers have already been converted to `Track` and `Media`, so the
    // text is taken from those and not from the derived objects.
    return std::string("<") + kind + " id=\"1\" track=\"" + Command::pointerText(on) +
           "\" media=\"" + Command::pointerText(what) + "\" offset=\"" + std::to_string(offset) +
           "\" />\n";
  }

  // Declared first because members are initialised in order of declaration, and the tracks and
  // medias below are created from it.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<GenericTrack> track = GenericTrack::create(project);
  std::shared_ptr<GenericTrack> otherTrack = GenericTrack::create(project);
  std::shared_ptr<FakeClip> media = FakeClip::create(project);
  std::shared_ptr<FakeClip> otherMedia = FakeClip::create(project);
};

TEST_F(AtomicEditCmdTest, WritesTrackMediaAndOffsetWithoutBody) {
  for (Kind const& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(writeXml(*kind.make(track, media, -30)),
              element(kind.name, track.get(), media.get(), -30));
    // A missing track or media is no error when the command is made or written: it shows as
    // sixteen zeros. Refusing it is left to execution, as the refusal test below checks.
    EXPECT_EQ(writeXml(*kind.make(nullptr, nullptr, 7)),
              std::string("<") + kind.name +
                  " id=\"1\" track=\"0000000000000000\" media=\"0000000000000000\" offset=\"7\" "
                  "/>\n");
    EXPECT_EQ(kind.make(track, media, 1)->description(), "");
  }
}

TEST_F(AtomicEditCmdTest, MergesALaterEditOfTheSameKindTrackAndMediaIntoOneWithTheSum) {
  for (Kind const& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // The two names differ, so the check on the merged name shows which side it came from.
    std::shared_ptr<AtomicEditCmd> const older = kind.make(track, media, 100);
    older->setName("drag");
    std::shared_ptr<AtomicEditCmd> const newer = kind.make(track, media, -30);
    newer->setName("later");

    // The older command is asked and the newer one handed in. The result has to be a third object,
    // so that neither of the two is changed into the merged edit.
    std::shared_ptr<Command> const merged = older->combine(newer);

    EXPECT_NE(merged, older);
    EXPECT_NE(merged, newer);
    // `typeid` on a reference to a polymorphic object gives its dynamic type, so this compares the
    // concrete kinds and not `Command` with `AtomicEditCmd`.
    Command const& result = *merged;
    AtomicEditCmd const& first = *older;
    EXPECT_EQ(typeid(result), typeid(first));
    EXPECT_EQ(merged->name(), "drag");
    // 100 + (-30) = 70; merging a further 5 into that gives the 75 expected below.
    EXPECT_EQ(writeXml(*merged), element(kind.name, track.get(), media.get(), 70));
    // The merged command is owned and can merge again.
    EXPECT_EQ(writeXml(*merged->combine(kind.make(track, media, 5))),
              element(kind.name, track.get(), media.get(), 75));
  }
}

// A merged edit by a sum that is no 64-bit time, or by the smallest one (which no move takes
// back), would not redo and undo what the two did: they stay two, as a pair.
TEST_F(AtomicEditCmdTest, OffsetsWhoseSumNoEditCanTakeStayApart) {
  constexpr OrvTime kLargest = std::numeric_limits<OrvTime>::max();
  constexpr OrvTime kSmallest = std::numeric_limits<OrvTime>::min();
  for (Kind const& kind : kKinds) {
    // The first two sums overflow, one past each end. The third fits: half the smallest time twice
    // is exactly the smallest time, but its opposite would be one more than the largest.
    for (auto const& [first, second] :
         {std::pair{kLargest, OrvTime{1}}, std::pair{kSmallest, OrvTime{-1}},
          std::pair{kSmallest / 2, kSmallest / 2}}) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(first) + " " +
                   std::to_string(second));
      std::shared_ptr<AtomicEditCmd> const older = kind.make(track, media, first);
      std::shared_ptr<AtomicEditCmd> const newer = kind.make(track, media, second);
      // The cast gives null if the two were merged into a single edit after all, and the assertion
      // then stops the test before the pair is read.
      auto const pair = std::dynamic_pointer_cast<CommandPair>(older->combine(newer));
      ASSERT_NE(pair, nullptr);
      // The pair holds the very commands it was given, not copies, and in the order they were
      // made.
      EXPECT_EQ(pair->first(), older);
      EXPECT_EQ(pair->second(), newer);
    }
  }
}

TEST_F(AtomicEditCmdTest, AnyOtherLaterCommandMakesAPair) {
  struct Case {
    char const* what;
    std::shared_ptr<Command> later;
  };
  for (Kind const& kind : kKinds) {
    // Each row differs from the older command in one respect: the media, the track or the kind.
    // The offsets 1 and 5 would add up without trouble, so the difference alone has to prevent the
    // merge. For a move the other kind is a start trim, and for both trims it is a move.
    for (Case const& c : {
             Case{"other media", kind.make(track, otherMedia, 5)},
             Case{"other track", kind.make(otherTrack, media, 5)},
             Case{"other kind",
                  std::string(kind.name) == "MoveCmd"
                      ? std::shared_ptr<Command>(TrimStartCmd::create(track, media, 5))
                      : std::shared_ptr<Command>(MoveCmd::create(track, media, 5))},
         }) {
      SCOPED_TRACE(std::string(kind.name) + ", " + c.what);
      std::shared_ptr<AtomicEditCmd> const older = kind.make(track, media, 1);
      auto const pair = std::dynamic_pointer_cast<CommandPair>(older->combine(c.later));
      ASSERT_NE(pair, nullptr);
      EXPECT_EQ(pair->first(), older);
      EXPECT_EQ(pair->second(), c.later);
    }
  }
}

TEST_F(AtomicEditCmdTest, AClonePerformsTheSameEditWithoutTheName) {
  for (Kind const& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    std::shared_ptr<AtomicEditCmd> const named = kind.make(track, media, 12);
    named->setName("nudge");
    // The shared pointer takes ownership of what `clone` returns.
    std::shared_ptr<Command> const copy(named->clone());
    Command const& copied = *copy;
    AtomicEditCmd const& original = *named;
    EXPECT_EQ(typeid(copied), typeid(original));
    EXPECT_EQ(copy->name(), "");
    EXPECT_EQ(writeXml(*copy), element(kind.name, track.get(), media.get(), 12));
  }
}

// ---- Through a project

// A box at 10 for 40 on the pictures, linked to a sound of the same range; a box at 60 on the
// pictures that bounds it on the right.
class AtomicEditRoadTest : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so both medias are already placed
  // when they are linked.
  AtomicEditRoadTest() { title->joinLinkGroup(voice); }

  // Has to stay the first member: the three medias are placed through it.
  CommandScene scene;
  std::shared_ptr<TextBox> title = scene.placedBox(scene.pictures, 10, 40);
  std::shared_ptr<AudioTransition> voice = scene.placedSound(scene.sounds, 10, 40);
  std::shared_ptr<TextBox> next = scene.placedBox(scene.pictures, 60, 10);
};

TEST_F(AtomicEditRoadTest, EachEditCarriesTheLinkedMediaAndIsUndoneAndRedoneExactly) {
  struct Case {
    Kind const& kind;
    OrvTime offset;
    // Start and length, not start and end: {5, 40} covers 5 to 45.
    Range<OrvTime> after;
  };
  // A start trim keeps the end at 50: 5 gives 15 for 35, and -10 gives 0 for 50. An end trim keeps
  // the start, and a positive offset shortens: 5 leaves a length of 35. The move by 10 and the end
  // trim by -10 both end at 60, touching the next box without overlapping it.
  for (Case const& c : {Case{kKinds[0], -5, {5, 40}}, Case{kKinds[0], 10, {20, 40}},
                        Case{kKinds[1], 5, {15, 35}}, Case{kKinds[1], -10, {0, 50}},
                        Case{kKinds[2], 5, {10, 35}}, Case{kKinds[2], -10, {10, 50}}}) {
    SCOPED_TRACE(std::string(c.kind.name) + " " + std::to_string(c.offset));
    // Only the title is handed to the command; the voice has to follow through the link. The edit
    // still stands when the helper returns, so the undo below takes it back and each case starts
    // from 10 for 40.
    scene.expectRoundTrip(c.kind.make(scene.pictures, title, c.offset), [&] {
      EXPECT_EQ(title->trackRange(), c.after);
      EXPECT_EQ(voice->trackRange(), c.after);
    });
    scene.project->undo();
    EXPECT_EQ(title->trackRange(), Range<OrvTime>(10, 40));
    EXPECT_EQ(voice->trackRange(), Range<OrvTime>(10, 40));
  }
}

TEST_F(AtomicEditRoadTest, MergedEditsAreUndoneAsOne) {
  for (Kind const& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    std::string const before = scene.document();
    std::size_t const entries = scene.undoCount();
    scene.project->execute(kind.make(scene.pictures, title, -4));
    std::string const between = scene.document();
    // Asked for between the two edits, so that the second joins the first in one undo entry. For
    // the move the start goes from 10 to 6 and then to 3.
    scene.project->combineNextCommand();
    scene.project->execute(kind.make(scene.pictures, title, -3));
    std::string const after = scene.document();
    // Shows that the second edit had an effect, without which the comparisons below would prove
    // little.
    EXPECT_NE(after, between);
    ASSERT_EQ(scene.undoCount(), entries + 1);

    scene.project->undo();
    EXPECT_EQ(scene.document(), before);
    // The redo edits once by the sum, from the timing it finds.
    scene.project->redo();
    EXPECT_EQ(scene.document(), after);
    // Restores the starting timing for the next kind.
    scene.project->undo();
  }
}

// Two moves across nearly the whole time line, from near its start to near its end: their sum is
// no 64-bit time, so they are kept as two steps, and one undo takes both back.
TEST_F(AtomicEditRoadTest, MovesWhoseSumDoesNotFitAreUndoneAsTwoSteps) {
  constexpr OrvTime kLargest = std::numeric_limits<OrvTime>::max();
  auto const far = scene.placedBox(scene.overlays, std::numeric_limits<OrvTime>::min() + 10, 10);
  std::string const before = scene.document();
  std::size_t const entries = scene.undoCount();
  // The smallest time plus 10 plus the largest is 9. The second move adds the largest minus 100,
  // giving the largest minus 91, so each step fits although the offsets together do not.
  scene.project->execute(MoveCmd::create(scene.overlays, far, kLargest));
  scene.project->combineNextCommand();
  scene.project->execute(MoveCmd::create(scene.overlays, far, kLargest - 100));
  std::string const after = scene.document();
  EXPECT_EQ(far->trackRange(), Range<OrvTime>(kLargest - 91, 10));
  // Two steps that cannot merge still take up a single undo entry.
  ASSERT_EQ(scene.undoCount(), entries + 1);

  scene.project->undo();
  EXPECT_EQ(scene.document(), before);
  scene.project->redo();
  EXPECT_EQ(scene.document(), after);
}

TEST_F(AtomicEditRoadTest, ATrimOfAMediaOnNoTrackEditsTheMediaAlone) {
  auto const loose = scene.box(30);
  auto const edit = TrimEndCmd::create(nullptr, loose, 10);
  // The box is on no track, so the document is expected to read the same throughout. The edit is
  // therefore checked on the box itself, and the last line compares the document with the edit in
  // force.
  std::string const before = scene.document();
  ASSERT_TRUE(scene.project->execute(edit));
  EXPECT_EQ(loose->trackRange(), Range<OrvTime>(0, 20));
  scene.project->undo();
  EXPECT_EQ(loose->trackRange(), Range<OrvTime>(0, 30));
  scene.project->redo();
  EXPECT_EQ(loose->trackRange(), Range<OrvTime>(0, 20));
  EXPECT_EQ(scene.document(), before);
}

TEST_F(AtomicEditRoadTest, RefusalsLeaveTheProjectAsItWas) {
  // 10 + 15 puts the title at 25 to 65, over the box at 60. The end trim by -11 below makes it 51
  // long, ending at 61, one past the largest allowed.
  scene.expectRefusal<CollisionException>(MoveCmd::create(scene.pictures, title, 15),
                                          "Collision exception.");
  scene.expectRefusal<CollisionException>(TrimEndCmd::create(scene.pictures, title, -11),
                                          "Collision exception.");
  // A move needs a track, unlike the end trim of a loose media above, which succeeds without one.
  scene.expectRefusal<OrvantaException>(MoveCmd::create(nullptr, title, 5),
                                        "attempting to edit a media with a null track");
  for (Kind const& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    scene.expectRefusal<OrvantaException>(kind.make(scene.pictures, nullptr, 5),
                                          "attempting to use a null media");
  }
  // A still keeps a length of at least 0, and every time stays a 64-bit time.
  scene.expectRefusal<ValueException<OrvTime>>(TrimEndCmd::create(scene.pictures, next, 11),
                                               "invalid media trim end offset");
  // The box is 10 long, so trimming 11 from either end would leave -1. The loose box below would
  // go from 30 to -10, which shows that the limit holds without a track too.
  scene.expectRefusal<ValueException<OrvTime>>(TrimStartCmd::create(scene.pictures, next, 11),
                                               "invalid media trim start offset");
  scene.expectRefusal<ValueException<OrvTime>>(TrimEndCmd::create(nullptr, scene.box(30), 40),
                                               "invalid media trim end offset");
  // 60 plus the largest time is past the end of the 64-bit range.
  scene.expectRefusal<ValueException<OrvTime>>(
      MoveCmd::create(scene.pictures, next, std::numeric_limits<OrvTime>::max()),
      "invalid media move offset");
  // The box could go there, but no move brings it back: the opposite offset is no 64-bit time.
  scene.expectRefusal<ValueException<OrvTime>>(
      MoveCmd::create(scene.pictures, next, std::numeric_limits<OrvTime>::min()),
      "invalid media move offset");
  // An undo that finds no snapshot to restore (a clone that never ran) refuses too.
  std::shared_ptr<Command> const neverRun(TrimEndCmd::create(scene.pictures, title, 5)->clone());
  std::string const before = scene.document();
  // The command is undone by hand and not through the project's `undo`, so the test takes the
  // writer claim itself. The claim is local to the lambda and is released when the exception
  // leaves it.
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              ProjectWriter::Claim const writer;
              neverRun->unexecute(scene.project.get());
            }),
            "attempting to restore a null media state");
  EXPECT_EQ(scene.document(), before);
}

}  // namespace
}  // namespace Orvanta
