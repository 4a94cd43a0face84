/*
 * Checks the command that gives a timeline its visual mixer and, along with it, a new frame size.
 * Undo has to restore both: no mixer, and the frame from before. The fixture starts without a
 * visual mixer, because the command refuses to run while there is one; the refusal test therefore
 * uses a plain scene.
 */
#include "orvanta/commands/structure/NewVisualMixerCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "orvanta/commands/structure/NewTimelineTrackCmd.h"
#include "orvanta/foundation/AddRemoveException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

// The frame comes in as ready text because the clone test also uses a size other than 1280 by 720.
std::string visualMixerXml(VisualMixer const* mixer, std::string const& frame) {
  return "<NewVisualMixerCmd id=\"1\" visualMixer=\"" + Command::pointerText(mixer) + "\" " +
         frame + " />\n";
}

// The command scene whose visual mixer was taken off: the timeline keeps its 640 by 480 frame.
class NewVisualMixerRoadTest : public ::testing::Test {
 protected:
  NewVisualMixerRoadTest() { scene.project->removeVisualMixer(); }

  // Reads the size from the timeline and not from the mixer, so it also works while there is no
  // visual mixer.
  std::pair<float, float> frame() const {
    Timeline const& timeline = *scene.project->timeline();
    return {timeline.attributeWidth()->value(), timeline.attributeHeight()->value()};
  }

  CommandScene scene;
};

TEST_F(NewVisualMixerRoadTest, MakesTheVisualMixerAndGivesTheFrameBackOnUndo) {
  auto const command = NewVisualMixerCmd::create(1280, 720);
  EXPECT_EQ(writeXml(*command), visualMixerXml(nullptr, "width=\"1280\" height=\"720\""));
  EXPECT_EQ(command->description(), "");

  scene.expectRoundTrip(command, [&] {
    EXPECT_EQ(scene.project->visualMixer(), command->visualMixer());
    EXPECT_EQ(frame(), std::make_pair(1280.0F, 720.0F));
  });
  // The round trip ends with the command executed, so mixer and new frame are in place again
  // before the separate undo below.
  EXPECT_EQ(scene.project->visualMixer(), command->visualMixer());
  EXPECT_EQ(frame(), std::make_pair(1280.0F, 720.0F));
  EXPECT_EQ(writeXml(*command),
            visualMixerXml(command->visualMixer().get(), "width=\"1280\" height=\"720\""));
  scene.project->undo();
  EXPECT_EQ(frame(), std::make_pair(640.0F, 480.0F));
}

TEST_F(NewVisualMixerRoadTest, RedoPutsBackTheSameMixerWithTheTracksItHeld) {
  auto const command = NewVisualMixerCmd::create(1280, 720);
  ASSERT_TRUE(scene.project->execute(command));
  auto const track = NewVisualTrackCmd::create(-1);
  ASSERT_TRUE(scene.project->execute(track));
  auto const title = scene.placedBox(track->visualTrack(), 10, 40);
  std::string const built = scene.document();

  // Three steps for three commands: the box, the track and the mixer, undone in that order and
  // redone in reverse.
  for (int step = 0; step < 3; ++step) {
    scene.project->undo();
  }
  EXPECT_EQ(scene.project->visualMixer(), nullptr);
  for (int step = 0; step < 3; ++step) {
    scene.project->redo();
  }
  EXPECT_EQ(scene.document(), built);
  EXPECT_EQ(scene.project->visualMixer(), command->visualMixer());
  // The same objects have to return, not equal ones, or the redone track and box would hang on a
  // mixer that is not on the timeline.
  EXPECT_EQ(std::as_const(*command->visualMixer()).trackAtIndex(0), track->visualTrack());
  EXPECT_EQ(title->parentTrack().lock(), track->visualTrack());
}

TEST(NewVisualMixerRefusalTest, IsRefusedWhileTheTimelineHasOne) {
  CommandScene const scene;
  auto const command = NewVisualMixerCmd::create(1280, 720);
  scene.expectRefusal<AddRemoveException>(command,
                                          "Can't create a new video mixer if we already have one");
  // The refusal comes before a mixer is kept, so the command stays as blank as it was created.
  EXPECT_EQ(command->visualMixer(), nullptr);
}

TEST_F(NewVisualMixerRoadTest, ACloneHoldsACopyOfTheMixerAndTheFrameSize) {
  // Fractions show how the size is written: 0.5 stays as it is, and a third is cut to six digits,
  // 0.333333. They reach the clone although the command never ran.
  auto const unrun = NewVisualMixerCmd::create(0.5F, 1.0F / 3);
  std::shared_ptr<NewVisualMixerCmd> const blank(unrun->clone());
  EXPECT_EQ(blank->visualMixer(), nullptr);
  EXPECT_EQ(writeXml(*blank), visualMixerXml(nullptr, "width=\"0.5\" height=\"0.333333\""));

  auto const command = NewVisualMixerCmd::create(1280, 720);
  command->setName("frame");
  ASSERT_TRUE(scene.project->execute(command));
  // A track in the mixer makes the depth of the copy visible: the clone's mixer has one track too,
  // but a different object.
  ASSERT_TRUE(scene.project->execute(NewVisualTrackCmd::create(-1)));
  std::shared_ptr<NewVisualMixerCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "frame");
  ASSERT_NE(copy->visualMixer(), nullptr);
  EXPECT_NE(copy->visualMixer(), command->visualMixer());
  EXPECT_EQ(copy->visualMixer()->numTracks(), 1);
  EXPECT_NE(std::as_const(*copy->visualMixer()).trackAtIndex(0),
            std::as_const(*command->visualMixer()).trackAtIndex(0));
  // The copied mixer is on no timeline, so cloning leaves the project's visual mixer alone.
  EXPECT_TRUE(copy->visualMixer()->parentTimeline().expired());
  EXPECT_EQ(writeXml(*copy),
            visualMixerXml(copy->visualMixer().get(), "width=\"1280\" height=\"720\""));
}

}  // namespace
}  // namespace Orvanta
