/*
 * Checks cutting a range out of the middle of a media, and splitting, which goes through the same
 * type with nothing taken out. The media on the track keeps the part before the range and a clone
 * takes the part after it; linked media and the edge lengths of effects have to follow. The clones
 * are listed by getCreatedMedias once the command has run. expectRoundTrip leaves the command
 * executed, so a test that wants the state before it undoes once more.
 */
#include "orvanta/commands/timing/IntraMediaCutCmd.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/links/LinkCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/SplitCmd.h"
#include "orvanta/effects/library/GenericEffect.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/LinkException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::trackSpans;
using testing::writeXml;

class IntraMediaCutCmdTest : public ::testing::Test {
 protected:
  // A generic effect (its clones carry its edges) of `media` over `range` of its parameter time,
  // with left and right lengths in the group "fade".
  std::shared_ptr<Effect> fadedEffect(Media& media, Range<RationalTime> const& range,
                                      SafeRational left, SafeRational right) const {
    auto const effect = std::make_shared<GenericEffect>("Glow", scene.project);
    effect->setParameterRange(range);
    effect->setLeftEdgeModificationLength("fade", left);
    effect->setRightEdgeModificationLength("fade", right);
    media.addEffect(effect);
    // Returned so that a test can watch the original: the cut changes the lengths on this very
    // object, while the clone has an effect of its own.
    return effect;
  }

  CommandScene scene;
  std::shared_ptr<TextBox> box = scene.placedBox(scene.pictures, 100, 50);
};

// A cut or split of the box at (100, 50), and the track afterwards.
struct Cut {
  char const* name;
  Range<OrvTime> range;
  // When set, only the start of the range is used, and its duration is 0.
  bool split;
  char const* spans;
  // Start and duration, unlike the spans, which are written as start and end: {130, 20} is the
  // same place as "130-150".
  Range<OrvTime> clone;
};

class IntraMediaCutCases : public IntraMediaCutCmdTest,
                           public ::testing::WithParamInterface<Cut> {};

TEST_P(IntraMediaCutCases, TheMediaKeepsThePartBeforeAndACloneThePartAfter) {
  Cut const& cut = GetParam();
  std::shared_ptr<IntraMediaCutCmd> const command =
      cut.split ? SplitCmd::create(scene.pictures, cut.range.start)
                : IntraMediaCutCmd::create(scene.pictures, cut.range);
  // Nothing is listed before the command has run.
  EXPECT_TRUE(command->getCreatedMedias()->empty());
  scene.expectRoundTrip(command);
  EXPECT_EQ(trackSpans(*scene.pictures), cut.spans);
  // Running, undoing and running again still lists one clone; a redo must not add a second entry.
  ASSERT_EQ(command->getCreatedMedias()->size(), 1U);
  std::shared_ptr<Media const> const clone = command->getCreatedMedias()->front();
  EXPECT_EQ(clone->trackRange(), cut.clone);
  EXPECT_EQ(clone->parentTrack().lock(), scene.pictures);
  // The box stays at 100 and only its duration shrinks: a cut from 120 leaves it 120 - 100 = 20.
  EXPECT_EQ(box->trackRange(), Range<OrvTime>(100, cut.range.start - 100));
  // Undone, the clone stays listed.
  scene.project->undo();
  EXPECT_EQ(trackSpans(*scene.pictures), "100-150");
  EXPECT_EQ(command->getCreatedMedias()->size(), 1U);
}

// The last case splits one unit before the box ends at 150, and the clone still gets a duration of
// 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntraMediaCutCases,
    ::testing::Values(Cut{"Cut", {120, 10}, false, "100-120 130-150", {130, 20}},
                      Cut{"Split", {120, 0}, true, "100-120 120-150", {120, 30}},
                      Cut{"SplitNearTheEnd", {149, 0}, true, "100-149 149-150", {149, 1}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(IntraMediaCutCmdTest, RangesNotStrictlyInsideOneMediaAreRefused) {
  scene.placedBox(scene.pictures, 200, 10);
  struct Refused {
    Range<OrvTime> range;
    char const* message;
  };
  // The boxes lie at 100-150 and 200-210. A range from 100 leaves nothing before the cut. 140 for
  // 10 ends exactly at 150 and leaves nothing after it, which is reported as spanning multiple
  // medias. 190 for 15 begins in the gap but ends at 205 inside the second box, so it gets that
  // message too, while 160 for 10 touches no box and is told that it starts in none.
  for (Refused const& refused : std::vector<Refused>{
           {{100, 10}, "trying to do an intramedia cut on clip boundries"},
           {{140, 10}, "range for intramedia cut spans multiple medias"},
           {{160, 10}, "intramedia cut range doesn't start in a media"},
           {{190, 15}, "range for intramedia cut spans multiple medias"},
           {{140, 70}, "range for intramedia cut spans multiple medias"},
       }) {
    SCOPED_TRACE(refused.message);
    scene.expectRefusal<ValueException<Range<OrvTime>>>(
        IntraMediaCutCmd::create(scene.pictures, refused.range), refused.message);
  }
}

TEST_F(IntraMediaCutCmdTest, LinkedMediaAreCutWithItAndTheirClonesLinked) {
  auto const partner = scene.placedBox(scene.overlays, 100, 50);
  ASSERT_TRUE(scene.project->execute(LinkCmd::create(box, partner)));
  auto const command = IntraMediaCutCmd::create(scene.pictures, Range<OrvTime>(120, 10));
  scene.expectRoundTrip(command);
  EXPECT_EQ(trackSpans(*scene.pictures), "100-120 130-150");
  EXPECT_EQ(trackSpans(*scene.overlays), "100-120 130-150");
  // The clone on the track being cut comes first, then the partner's. Links hold between the two
  // clones and between the two originals, but not from an original to a clone of the other.
  auto const& created = *command->getCreatedMedias();
  ASSERT_EQ(created.size(), 2U);
  EXPECT_EQ(created[0]->parentTrack().lock(), scene.pictures);
  EXPECT_EQ(created[1]->parentTrack().lock(), scene.overlays);
  EXPECT_TRUE(created[0]->isLinked(created[1]));
  EXPECT_TRUE(created[1]->isLinked(created[0]));
  EXPECT_TRUE(box->isLinked(partner));
  EXPECT_FALSE(box->isLinked(created[1]));
}

TEST_F(IntraMediaCutCmdTest, ALinkedMediaElsewhereInTimeIsRefusedAndEverythingUndone) {
  // Begins with the box but ends at 140 instead of 150. Both contain 120-130, so it is the
  // difference in range alone that leads to the refusal.
  auto const partner = scene.placedBox(scene.overlays, 100, 40);
  // Links that the checks of `addLink` would refuse, as a host's reader may restore them.
  box->restoreLink(partner, 0);
  partner->restoreLink(box, 0);
  std::string const before = scene.document();
  // Caught by hand because the exception carries two ranges to compare: first that of the linked
  // media, then that of the media being cut.
  try {
    scene.project->execute(IntraMediaCutCmd::create(scene.pictures, Range<OrvTime>(120, 10)));
    ADD_FAILURE() << "not refused";
  } catch (LinkException const& refusal) {
    EXPECT_EQ(refusal.first(), Range<OrvTime>(100, 40));
    EXPECT_EQ(refusal.second(), Range<OrvTime>(100, 50));
  }
  EXPECT_EQ(scene.document(), before);
}

TEST_F(IntraMediaCutCmdTest, EdgeLengthsOfEffectsAcrossTheCutAreCleared) {
  // From the box's start on, without end: across both sides of the cut.
  auto const endless = fadedEffect(*box, Range<RationalTime>(RationalTime(0), RationalTime(-1)),
                                   SafeRational(5, 2), SafeRational(3));
  // The range is relative to the media, so it starts at 0 and not at 100, and the duration of -1
  // comes out as the largest OrvTime.
  EXPECT_EQ(IntraMediaCutCmd::effectRangeInMedia(*box, *endless),
            Range<OrvTime>(0, std::numeric_limits<OrvTime>::max()));
  // Beginning exactly where the clone begins: the clone keeps its left length; the trimmed box
  // does not reach it.
  fadedEffect(*box, Range<RationalTime>(RationalTime(30), RationalTime(10)), SafeRational(2),
              SafeRational(4));
  // In the box's own time the cut takes out 20-30: the box keeps 0-20 and the clone begins at 30,
  // just where the second effect starts.
  auto const command = IntraMediaCutCmd::create(scene.pictures, Range<OrvTime>(120, 10));
  scene.expectRoundTrip(command);
  std::shared_ptr<Media const> const clone = command->getCreatedMedias()->front();
  ASSERT_EQ(clone->numEffects(), 2);
  // The whole time units go; the fraction stays.
  EXPECT_EQ(clone->effectAtIndex(0)->leftEdgeModificationLength("fade"), SafeRational(1, 2));
  EXPECT_EQ(clone->effectAtIndex(0)->rightEdgeModificationLength("fade"), SafeRational(3));
  EXPECT_EQ(clone->effectAtIndex(1)->leftEdgeModificationLength("fade"), SafeRational(2));
  EXPECT_EQ(endless->leftEdgeModificationLength("fade"), SafeRational(5, 2));
  // The box now ends at the cut, so the right length of 3 drops to 0. Its start was not touched,
  // and the left length keeps all of its 5/2.
  EXPECT_EQ(endless->rightEdgeModificationLength("fade"), SafeRational(0));
  EXPECT_EQ(box->effectAtIndex(1)->rightEdgeModificationLength("fade"), SafeRational(4));
  // Undo must bring back the cleared lengths as well as the media's range.
  scene.project->undo();
  EXPECT_EQ(endless->rightEdgeModificationLength("fade"), SafeRational(3));
}

TEST_F(IntraMediaCutCmdTest, ATransitionWithoutParametersIsSplit) {
  auto const sound = scene.placedSound(scene.sounds, 0, 60);
  fadedEffect(*sound, Range<RationalTime>(RationalTime(0), RationalTime(-1)), SafeRational(1),
              SafeRational(1));
  auto const command = SplitCmd::create(scene.sounds, 20);
  scene.expectRoundTrip(command);
  EXPECT_EQ(trackSpans(*scene.sounds), "0-20 20-60");
  std::shared_ptr<Media const> const clone = command->getCreatedMedias()->front();
  // A transition lists no parameter, and its time starts at its start whatever it was cut
  // from: the clone's effect begins with it and keeps its left length.
  EXPECT_EQ(std::as_const(*clone).parameterVector()->size(), 0U);
  EXPECT_EQ(clone->effectAtIndex(0)->leftEdgeModificationLength("fade"), SafeRational(1));
  // The sound now ends at the split, inside the endless effect, so its right length goes from 1 to
  // 0.
  EXPECT_EQ(sound->effectAtIndex(0)->rightEdgeModificationLength("fade"), SafeRational(0));
}

TEST_F(IntraMediaCutCmdTest, UnifiedMediaAndGroupsAreSplitAndJoinedAgainByUndo) {
  // Held to the end of the test, since tracks and media are also added here directly and not by a
  // command. Commands still run while it is held.
  ProjectWriter::Claim const writer;
  auto const generic = scene.project->newTrack(scene.project->newMixer("generic"), -1);
  auto const unified = std::make_shared<UnifiedMedia>(AudioTransition::create(60, scene.project),
                                                      scene.box(60), scene.project, true);
  ASSERT_TRUE(scene.project->execute(AddMediaCmd::create(generic, unified, 100)));
  scene.expectRoundTrip(SplitCmd::create(generic, 130));
  EXPECT_EQ(trackSpans(*generic), "100-130 130-160");
  auto const group = Group::create(Range<OrvTime>(0, 60), scene.project);
  // The nested box is as long as the group, so the split at 230, which is 30 into the group, also
  // falls inside its content.
  group->mixer()->newTrack<GenericTrack>(-1)->addMedia(scene.box(60), 0);
  // A copy of a group makes its source's captions parameter, which no undo takes away: the
  // group has it before the split.
  std::as_const(*group).captions();
  ASSERT_TRUE(scene.project->execute(AddMediaCmd::create(generic, group, 200)));
  scene.expectRoundTrip(SplitCmd::create(generic, 230));
  EXPECT_EQ(trackSpans(*generic), "100-130 130-160 200-230 230-260");
}

}  // namespace
}  // namespace Orvanta
