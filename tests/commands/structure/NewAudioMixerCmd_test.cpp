/*
 * Checks the command that gives a timeline its audio mixer. A scene starts out with such a mixer,
 * so the tests either take it off first or expect the refusal. They compare the command's XML and
 * the whole document before and after undo and redo, and show that a clone gets a mixer of its
 * own.
 */
#include "orvanta/commands/structure/NewAudioMixerCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "orvanta/commands/structure/NewTimelineTrackCmd.h"
#include "orvanta/foundation/AddRemoveException.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

// The format is fixed to the 48000, 24 and 6 that the tests pass to create(), so only the mixer's
// address varies; null stands for a command that has made none yet.
std::string audioMixerXml(AudioMixer const* mixer) {
  return "<NewAudioMixerCmd id=\"1\" audioMixer=\"" + Command::pointerText(mixer) +
         "\" sampleRate=\"48000\" bitDepth=\"24\" numChannels=\"6\" />\n";
}

TEST(NewAudioMixerCmdTest, MakesTheAudioMixerAndKeepsItWithItsTracksAcrossUndoAndRedo) {
  ProjectWriter::Claim const writer;
  CommandScene const scene;
  scene.project->removeAudioMixer();
  auto const command = NewAudioMixerCmd::create(48000, 24, 6);
  EXPECT_EQ(writeXml(*command), audioMixerXml(nullptr));
  EXPECT_EQ(command->description(), "");

  scene.expectRoundTrip(command, [&] {
    EXPECT_EQ(scene.project->audioMixer(), command->audioMixer());
    EXPECT_EQ(command->audioMixer()->attributeSampleRate()->value(), 48000u);
  });
  EXPECT_EQ(writeXml(*command), audioMixerXml(command->audioMixer().get()));

  auto const track = NewAudioTrackCmd::create(-1);
  ASSERT_TRUE(scene.project->execute(track));
  scene.placedSound(track->audioTrack(), 0, 30);
  std::string const built = scene.document();
  // The three steps are the sound, its track and the mixer, undone in that order; the direct
  // removeAudioMixer() above is not among them.
  for (int step = 0; step < 3; ++step) {
    scene.project->undo();
  }
  EXPECT_EQ(scene.project->audioMixer(), nullptr);
  for (int step = 0; step < 3; ++step) {
    scene.project->redo();
  }
  EXPECT_EQ(scene.document(), built);
  // Redo has to bring back the same mixer and track objects, since the later commands in the
  // history refer to them.
  EXPECT_EQ(std::as_const(*command->audioMixer()).trackAtIndex(0), track->audioTrack());
}

TEST(NewAudioMixerCmdTest, IsRefusedWhileTheTimelineHasOne) {
  CommandScene const scene;
  auto const command = NewAudioMixerCmd::create(48000, 24, 6);
  scene.expectRefusal<AddRemoveException>(command,
                                          "Can't create a new audio mixer if we already have one");
  // A refused command must not hold on to a mixer that never reached the timeline.
  EXPECT_EQ(command->audioMixer(), nullptr);
}

TEST(NewAudioMixerCmdTest, ACloneHoldsACopyOfTheMixerAndTheFormat) {
  ProjectWriter::Claim const writer;
  CommandScene const scene;
  scene.project->removeAudioMixer();
  auto const command = NewAudioMixerCmd::create(48000, 24, 6);
  // Cloned before execution, there is no mixer to copy, but the format is carried over already.
  std::shared_ptr<NewAudioMixerCmd> const blank(command->clone());
  EXPECT_EQ(blank->audioMixer(), nullptr);
  EXPECT_EQ(writeXml(*blank), audioMixerXml(nullptr));

  command->setName("sound");
  ASSERT_TRUE(scene.project->execute(command));
  std::shared_ptr<NewAudioMixerCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "sound");
  ASSERT_NE(copy->audioMixer(), nullptr);
  EXPECT_NE(copy->audioMixer(), command->audioMixer());
  // The copied mixer belongs to no timeline; only the one made by `command` is in the project.
  EXPECT_TRUE(copy->audioMixer()->parentTimeline().expired());
  EXPECT_EQ(writeXml(*copy), audioMixerXml(copy->audioMixer().get()));
}

}  // namespace
}  // namespace Orvanta
