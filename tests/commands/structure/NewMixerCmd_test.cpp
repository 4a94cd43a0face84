/*
 * Checks the command that registers a new mixer under a name on the timeline. A name already in
 * use is no refusal: the new mixer displaces the old one, and undo puts the old one back with its
 * contents. The tests look mixers up by name and compare pointers, so a rebuilt mixer would not
 * pass for the same one.
 */
#include "orvanta/commands/structure/NewMixerCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/commands/structure/NewTrackCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::writeXml;

class NewMixerCmdTest : public ::testing::Test {
 protected:
  // Gives null when no mixer has the name, which is how the tests see that an undo took it off.
  std::shared_ptr<Mixer const> named(std::string const& name) const {
    return std::as_const(*scene.project->timeline()).mixer(name);
  }

  CommandScene scene;
};

TEST_F(NewMixerCmdTest, RegistersANewMixerUnderItsName) {
  auto const command = NewMixerCmd::create("main");
  EXPECT_EQ(command->description(), "NewMixerCmd");
  EXPECT_EQ(writeXml(*command), "<NewMixerCmd id=\"1\"  />\n");

  scene.expectRoundTrip(command, [&] {
    ASSERT_NE(command->createdMixer(), nullptr);
    EXPECT_EQ(named("main"), command->createdMixer());
  });
  auto const made = command->createdMixer();
  scene.project->undo();
  EXPECT_EQ(named("main"), nullptr);
  scene.project->redo();
  EXPECT_EQ(named("main"), made);
  // The XML shows neither the name nor the mixer, so it reads the same before and after execution.
  EXPECT_EQ(writeXml(*command), "<NewMixerCmd id=\"1\"  />\n");
}

TEST_F(NewMixerCmdTest, AMixerDisplacedByNameComesBackOnUndo) {
  auto const first = NewMixerCmd::create("main");
  ASSERT_TRUE(scene.project->execute(first));
  auto const mixer = scene.project->timeline()->mixer("main");
  // A track and a box give the first mixer contents that could be lost while it is displaced.
  auto const track = NewTrackCmd<Mixer, Track>::create(mixer, -1);
  ASSERT_TRUE(scene.project->execute(track));
  auto const title = scene.placedBox(track->track(), 10, 40);

  auto const second = NewMixerCmd::create("main");
  scene.expectRoundTrip(second, [&] {
    EXPECT_EQ(named("main"), second->createdMixer());
    EXPECT_NE(second->createdMixer(), first->createdMixer());
    // While displaced, the first mixer is off the timeline and no longer points to it.
    EXPECT_TRUE(mixer->parentTimeline().expired());
  });
  // The round trip leaves `second` executed, so this undo takes back the second mixer and not the
  // box.
  scene.project->undo();
  EXPECT_EQ(named("main"), mixer);
  EXPECT_EQ(mixer->parentTimeline().lock(), scene.project->timeline());
  EXPECT_EQ(title->parentTrack().lock(), track->track());
  EXPECT_EQ(mixer->numTracks(), 1);
}

TEST_F(NewMixerCmdTest, AnUndoAfterTheMixerWentOtherwiseIsRefused) {
  ProjectWriter::Claim const writer;
  auto const command = NewMixerCmd::create("main");
  ASSERT_TRUE(scene.project->execute(command));
  // Taken off directly and not by a command, so the history still ends with the creation, whose
  // undo now finds no mixer to remove.
  scene.project->removeMixer(scene.project->timeline()->mixer("main"));
  std::string const before = scene.document();
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { scene.project->undo(); }), "unable to find mixer");
  EXPECT_EQ(scene.document(), before);
  // A refused undo stays in the history and does not use up its step.
  EXPECT_EQ(scene.undoCount(), 1u);
}

TEST_F(NewMixerCmdTest, ACloneSharesTheMixerWithoutTheCommandName) {
  auto const command = NewMixerCmd::create("main");
  command->setName("add");
  ASSERT_TRUE(scene.project->execute(command));
  std::shared_ptr<NewMixerCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "");
  // The clone points to the very same mixer and makes no copy of it; the command's name is the
  // part left out.
  EXPECT_EQ(copy->createdMixer(), command->createdMixer());
  EXPECT_EQ(copy->description(), "NewMixerCmd");
}

}  // namespace
}  // namespace Orvanta
