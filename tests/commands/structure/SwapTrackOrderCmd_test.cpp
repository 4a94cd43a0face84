/*
 * Swaps two tracks of the visual mixer through a command, and checks the order after execution and
 * after undo, the written XML, cloning and the refusal of a foreign track. The fixture adds a
 * third visual track, so that the swapped pair has an untouched track between it.
 */
#include "orvanta/commands/structure/SwapTrackOrderCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

class SwapTrackOrderCmdTest : public ::testing::Test {
 protected:
  // Reads exactly three positions, so it relies on the fixture's third track being present.
  std::vector<Track const*> order() const {
    Mixer const& mixer = *scene.project->visualMixer();
    return {mixer.trackAtIndex(0).get(), mixer.trackAtIndex(1).get(), mixer.trackAtIndex(2).get()};
  }

  // Members are initialized in declaration order. The scene must stay first, because the two below
  // are built from its project.
  CommandScene scene;
  std::shared_ptr<VisualTrack> third = scene.project->newVisualTrack(-1);
  std::shared_ptr<Mixer const> mixer = scene.project->visualMixer();
};

// The order starts as pictures, overlays, third. Swapping the outer two gives third, overlays,
// pictures, with overlays still at 1.
TEST_F(SwapTrackOrderCmdTest, ExchangesTwoTracksAndExchangesThemBackOnUndo) {
  scene.placedBox(scene.pictures, 10, 40);
  std::vector<Track const*> const first = order();
  auto const command = SwapTrackOrderCmd::create(mixer, scene.pictures, third);
  scene.expectRoundTrip(command, [&] {
    EXPECT_EQ(order(),
              (std::vector<Track const*>{third.get(), scene.overlays.get(), scene.pictures.get()}));
  });
  scene.project->undo();
  EXPECT_EQ(order(), first);

  // Naming the same track twice is accepted and executes, but changes nothing in the document.
  auto const same = SwapTrackOrderCmd::create(mixer, scene.overlays, scene.overlays);
  std::string const before = scene.document();
  ASSERT_TRUE(scene.project->execute(same));
  EXPECT_EQ(scene.document(), before);
}

// The command writes only its arguments, so the clone must produce the same text as the original.
TEST_F(SwapTrackOrderCmdTest, WritesItsArgumentsAndACloneCopiesThem) {
  auto const command = SwapTrackOrderCmd::create(mixer, scene.pictures, third);
  command->setName("swap");
  std::string const expected =
      "<SwapTrackOrderCmd id=\"1\" mixer=\"" + Command::pointerText(mixer.get()) + "\" track1=\"" +
      Command::pointerText(static_cast<Track const*>(scene.pictures.get())) + "\" track2=\"" +
      Command::pointerText(static_cast<Track const*>(third.get())) + "\" />\n";
  EXPECT_EQ(writeXml(*command), expected);
  EXPECT_EQ(command->description(), "");
  std::shared_ptr<SwapTrackOrderCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "swap");
  EXPECT_EQ(writeXml(*copy), expected);
  // The original was never executed, so this shows that the clone can do and undo the swap by
  // itself.
  scene.expectRoundTrip(copy);
}

// The sounds track isn't on the visual mixer. The exception type carries a track pointer as its
// value.
TEST_F(SwapTrackOrderCmdTest, RefusesATrackTheMixerDoesNotHold) {
  scene.expectRefusal<ValueException<std::shared_ptr<Track const>>>(
      SwapTrackOrderCmd::create(mixer, scene.pictures, scene.sounds),
      "trying to swap track that doesn't exist");
}

}  // namespace
}  // namespace Orvanta
