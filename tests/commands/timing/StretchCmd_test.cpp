/*
 * Checks the stretching of a media by a scalar given either as a double or as an exact fraction.
 * The first fixture examines commands that never run: their XML, how two of them combine, and
 * cloning. The second runs stretches through a project on a sound linked to a box, and the third
 * does so on a group with a mixer of its own. The scalar and the track range must change together
 * and come back together on undo.
 */
#include "orvanta/commands/timing/StretchCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ScriptedCommand.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::FakeClip;
using testing::FakeProject;
using testing::writeXml;

// The element of a stretch of `what` that has not run, asking for `requested`.
std::string unrun(Media const* what, char const* requested) {
  // The old and the actual scalar are 0 until the command has run.
  return "<StretchCmd id=\"1\" media=\"" + Command::pointerText(what) + "\" requestedScalar=\"" +
         requested + "\" oldScalar=\"0\" actualScalar=\"0\" />\n";
}

class StretchCmdTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<Media const> media = FakeClip::create(project);
  std::shared_ptr<Media const> otherMedia = FakeClip::create(project);
};

// Doubles are written with six significant digits, so 1.0 / 3 becomes 0.333333. An exact request
// appears as 0, so the XML cannot tell one fraction from another. Creating a command for a null
// media is allowed; the refusal comes when it is run.
TEST_F(StretchCmdTest, WritesTheRequestedScalarOfADoubleStretchAndZerosForAnExactOne) {
  EXPECT_EQ(writeXml(*StretchCmd::create(media, 2.5)), unrun(media.get(), "2.5"));
  EXPECT_EQ(writeXml(*StretchCmd::create(media, 1.0 / 3)), unrun(media.get(), "0.333333"));
  EXPECT_EQ(writeXml(*StretchCmd::create(media, SafeRational(3, 2))), unrun(media.get(), "0"));
  EXPECT_EQ(writeXml(*StretchCmd::create(nullptr, SafeRational(3, 2))), unrun(nullptr, "0"));
  EXPECT_EQ(StretchCmd::create(media, 2.0)->description(), "");
}

TEST_F(StretchCmdTest, MergesALaterStretchOfTheSameMediaIntoTheLaterRequest) {
  std::shared_ptr<StretchCmd> const older = StretchCmd::create(media, SafeRational(3, 2));
  older->setName("slow down");
  std::shared_ptr<Command> const merged = older->combine(StretchCmd::create(media, 4.0));
  // Applied to a reference of a polymorphic type, typeid gives the dynamic type, so this tells a
  // merged stretch from a CommandPair.
  Command const& result = *merged;
  EXPECT_EQ(typeid(result), typeid(StretchCmd));
  // The merge makes a new command, and the older one stays usable for the loop below. The result
  // keeps the older name but takes the later request, 4, and not the product of the two.
  EXPECT_NE(merged, older);
  EXPECT_EQ(merged->name(), "slow down");
  EXPECT_EQ(writeXml(*merged), unrun(media.get(), "4"));

  // A stretch of another media, or a command of another kind for the same media, cannot be merged.
  // Both commands are then kept in a pair, in the order they were given.
  for (std::shared_ptr<Command> const& later :
       {std::shared_ptr<Command>(StretchCmd::create(otherMedia, 4.0)),
        std::shared_ptr<Command>(MoveCmd::create(nullptr, media, 4))}) {
    auto const pair = std::dynamic_pointer_cast<CommandPair>(older->combine(later));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->first(), older);
    EXPECT_EQ(pair->second(), later);
  }
}

// The media and the requested scalar are carried over, the name is not.
TEST_F(StretchCmdTest, AClonePerformsTheSameStretchWithoutTheName) {
  std::shared_ptr<StretchCmd> const named = StretchCmd::create(media, 0.5);
  named->setName("faster");
  std::shared_ptr<Command> const copy(named->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy), unrun(media.get(), "0.5"));
}

// ---- Through a project

// A sound at 10 for 40 linked to a box of the same range.
class StretchRoadTest : public ::testing::Test {
 protected:
  // The constructor body runs after all members are initialised, so both medias are already on
  // their tracks when they are linked.
  StretchRoadTest() { voice->joinLinkGroup(title); }

  CommandScene scene;
  std::shared_ptr<AudioTransition> voice = scene.placedSound(scene.sounds, 10, 40);
  std::shared_ptr<TextBox> title = scene.placedBox(scene.pictures, 10, 40);
};

TEST_F(StretchRoadTest, ADoubleStretchRecordsTheScalarsAndIsUndoneWithItsLinkedMedia) {
  auto const stretch = StretchCmd::create(voice, 2.0);
  // The callback holds what must be true while the stretch is done: 40 times 2 gives 80, and the
  // linked box follows though the command names only the sound.
  scene.expectRoundTrip(stretch, [&] {
    EXPECT_EQ(voice->scalar(), 2.0);
    EXPECT_EQ(voice->trackRange(), Range<OrvTime>(10, 80));
    EXPECT_EQ(title->trackRange(), Range<OrvTime>(10, 80));
  });
  // After the run, the XML shows the scalar before, 1, beside the one reached, 2.
  EXPECT_EQ(writeXml(*stretch),
            "<StretchCmd id=\"1\" media=\"" +
                Command::pointerText(static_cast<Media const*>(voice.get())) +
                "\" requestedScalar=\"2\" oldScalar=\"1\" actualScalar=\"2\" />\n");
}

TEST_F(StretchRoadTest, AnExactStretchIsUndoneAndRedoneExactly) {
  auto const stretch = StretchCmd::create(voice, SafeRational(1, 2));
  scene.expectRoundTrip(stretch, [&] {
    EXPECT_EQ(voice->rationalScalar(), SafeRational(1, 2));
    EXPECT_EQ(voice->trackRange(), Range<OrvTime>(10, 20));
    EXPECT_EQ(title->trackRange(), Range<OrvTime>(10, 20));
  });
  // Even after it has run, an exact stretch writes zeros for all three scalars.
  EXPECT_EQ(writeXml(*stretch), unrun(voice.get(), "0"));
}

// A scalar counts from the unstretched duration, not from the current one: after 2.0 the sound is
// 80 long, and 3/2 then makes it 60, not 120. One undo must take back both stretches, and one redo
// must reach the second result.
TEST_F(StretchRoadTest, MergedStretchesUndoToTheTimingBeforeTheFirst) {
  std::string const before = scene.document();
  scene.project->execute(StretchCmd::create(voice, 2.0));
  // This has to come between the two commands, since it concerns the next one executed.
  scene.project->combineNextCommand();
  scene.project->execute(StretchCmd::create(voice, SafeRational(3, 2)));
  std::string const after = scene.document();
  EXPECT_EQ(voice->trackRange(), Range<OrvTime>(10, 60));
  scene.project->undo();
  EXPECT_EQ(scene.document(), before);
  scene.project->redo();
  EXPECT_EQ(scene.document(), after);
}

TEST_F(StretchRoadTest, RefusesAMediaOnNoTrackOrNoMedia) {
  scene.expectRefusal<OrvantaException>(StretchCmd::create(scene.box(10), 2.0),
                                        "attempting to edit a media with a null track");
  scene.expectRefusal<OrvantaException>(StretchCmd::create(nullptr, 2.0),
                                        "attempting to use a null media");
}

// A group of a box, 40 long at 10 on a generic track of a mixer of its own.
class StretchGroupTest : public ::testing::Test {
 protected:
  StretchGroupTest() {
    // The inner box fills the group's 40, and the group itself is then placed at 10 by a command.
    group->mixer()->newTrack<GenericTrack>(-1)->addMedia(scene.box(40), 0);
    EXPECT_TRUE(scene.project->execute(AddMediaCmd::create(track, group, 10)));
  }

  CommandScene scene;
  std::shared_ptr<Track> track = scene.project->newTrack(scene.project->newMixer("groups"), -1);
  std::shared_ptr<Group> group = Group::create(Range<OrvTime>(0, 40), scene.project);
};

// 40 times 1.5 gives 60, so the group reaches from 10 to 70 while the stretch is done.
TEST_F(StretchGroupTest, UndoingAStretchGivesTheGroupItsScalarBack) {
  scene.expectRoundTrip(StretchCmd::create(group, 1.5), [&] {
    EXPECT_EQ(group->scalar(), 1.5);
    EXPECT_EQ(group->trackRange(), Range<OrvTime>(10, 60));
  });
}

// The first step succeeds and the second throws, so the group gets its scalar 1.0 back only if the
// pair undoes the first step before the exception goes on.
TEST_F(StretchGroupTest, ARefusedPairThatStretchedAGroupLeavesItAsItWas) {
  scene.expectRefusal<std::runtime_error>(
      CommandPair::create(StretchCmd::create(group, 1.5),
                          testing::ScriptedCommand::create([](CommandHandler*) -> bool {
                            throw std::runtime_error("the host refused");
                          })),
      "the host refused");
  EXPECT_EQ(group->scalar(), 1.0);
}

}  // namespace
}  // namespace Orvanta
