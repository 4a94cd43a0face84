/*
 * Exercises the commands that take one modification off the left or right edge of a named group,
 * chosen by its parameter. A run keeps the removed modification and its place in the list, and
 * undo puts that same object back there. This is checked on a box, and on a unified media whose
 * two halves read as one list. Other tests cover an undo that is refused and tried again, removals
 * that find nothing, and clones, which carry the removal along.
 */
#include "orvanta/commands/effects/RemoveEdgeModCmd.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/EdgeModFunc.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

class RemoveEdgeModCmdTest : public ::testing::Test {
 protected:
  // scene comes first because box is placed through it, and opacity is read from box.
  CommandScene scene;
  std::shared_ptr<TextBox> box = scene.placedBox(scene.pictures, 10, 40);
  std::shared_ptr<Parameter<double> const> opacity = std::as_const(*box).opacity();
};

// The box's opacity and its first translation dimension, modified on both edges of "fade" in
// that order: whichever is taken off, undo puts it back at its place in the list.
TEST_F(RemoveEdgeModCmdTest, UndoPutsTheModificationBackAtItsPlace) {
  std::shared_ptr<Parameter<double> const> const shift = std::as_const(*box).translation()->at(0);
  // Each pass adds to both edges, so the left and the right list both end up as {opacity, shift}.
  for (auto const& parameter : {opacity, shift}) {
    box->addLeftEdgeModification("fade", EdgeModification(parameter, FadeInFunc()));
    box->addRightEdgeModification("fade", EdgeModification(parameter, FadeOutFunc()));
  }
  for (bool const left : {true, false}) {
    for (auto const& parameter : {opacity, shift}) {
      SCOPED_TRACE(std::string(left ? "left " : "right ") + parameter->name());
      // Converting the first branch to shared_ptr<Command> fixes the type of the whole
      // conditional, and the second branch then converts to it.
      std::shared_ptr<Command> const removal =
          left ? std::shared_ptr<Command>(RemoveLeftEdgeModCmd::create(box, "fade", parameter))
               : RemoveRightEdgeModCmd::create(box, "fade", parameter);
      scene.expectRoundTrip(removal);
      // Puts the modification back so that the next pass again finds both in the list.
      scene.project->undo();
      auto const mods =
          left ? box->leftEdgeModifications("fade") : box->rightEdgeModifications("fade");
      ASSERT_EQ(mods.size(), 2U);
      // The order is the point: if undo appended, taking off opacity from place 0 would leave
      // {shift, opacity}.
      EXPECT_EQ(mods[0].parameter(), opacity);
      EXPECT_EQ(mods[1].parameter(), shift);
    }
  }
}

// On a unified media the modifications of its picture's opacity and first translation
// dimension and of its sound's volume read as one list, the picture's first: each goes back
// to its place in its own half.
TEST(RemoveEdgeModCmdOnUnified, UndoPutsTheModificationBackAtItsPlaceInItsHalf) {
  ProjectWriter::Claim const writer;
  CommandScene scene;
  auto const box = scene.box(40);
  auto const sound = AudioTransition::create(40, scene.project);
  auto const media = std::make_shared<UnifiedMedia>(sound, box, scene.project, true);
  ASSERT_TRUE(scene.project->execute(AddMediaCmd::create(
      scene.project->newTrack(scene.project->newMixer("clips"), -1), media, 0)));
  // Listed in the order in which the unified media reports them, picture before sound, since the
  // loop below compares by index.
  std::vector<std::shared_ptr<Parameter<double> const>> const parameters{
      std::as_const(*box).opacity(), std::as_const(*box).translation()->at(0),
      std::as_const(*sound).volume()};
  for (auto const& parameter : parameters) {
    // The modifications are added through the unified media, not through the box or the sound
    // directly.
    media->addLeftEdgeModification("fade", EdgeModification(parameter, FadeInFunc()));
  }
  for (auto const& parameter : parameters) {
    SCOPED_TRACE(parameter->name());
    scene.expectRoundTrip(RemoveLeftEdgeModCmd::create(media, "fade", parameter));
    scene.project->undo();
    auto const mods = media->leftEdgeModifications("fade");
    ASSERT_EQ(mods.size(), 3U);
    for (std::size_t i = 0; i < mods.size(); ++i) {
      // The whole list is compared after each undo. Putting opacity back at the end of the
      // picture's half would give shift, opacity, volume and fail at index 0.
      EXPECT_EQ(mods[i].parameter(), parameters[i]);
    }
  }
}

// Undo puts back the very modification taken off, not a copy of it. An undo refused because the
// edge modifies the parameter again meanwhile changes nothing and keeps it for the next undo.
TEST_F(RemoveEdgeModCmdTest, UndoPutsBackTheVeryModificationAndARefusedUndoKeepsIt) {
  box->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  // The address of the stored function serves as the identity of the modification: a copy put back
  // by undo would have a function at another address.
  EdgeModFunc const* const func = &box->storedLeftEdgeModifications("fade")[0].func();
  std::string const before = scene.document();
  ASSERT_TRUE(scene.project->execute(RemoveLeftEdgeModCmd::create(box, "fade", opacity)));
  // Fills the gap left by the removal with another modification of the same parameter. An edge
  // takes one modification per parameter in a group, so the undo below has to be refused.
  box->addLeftEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
  std::string const meanwhile = scene.document();
  EXPECT_EQ(testing::exactRefusal<OrvantaException>([&] { scene.project->undo(); }),
            "trying to add an edge mod for a parameter already with a mod");
  // The refusal must come before any change, so the FadeOutFunc added meanwhile is still in place.
  EXPECT_EQ(scene.document(), meanwhile);
  // With the obstacle gone, the next undo works on the same removal, which shows that the refused
  // undo left the command and its kept modification in the history.
  box->removeLeftEdgeModification("fade", opacity);
  scene.project->undo();
  EXPECT_EQ(scene.document(), before);
  ASSERT_EQ(box->storedLeftEdgeModifications("fade").size(), 1U);
  EXPECT_EQ(&box->storedLeftEdgeModifications("fade")[0].func(), func);
}

TEST_F(RemoveEdgeModCmdTest, RoundTripsOnAMediaAndRefusesWhatTheGroupLacks) {
  box->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  box->setLeftEdgeModificationLength("fade", SafeRational(5));
  scene.expectRoundTrip(RemoveLeftEdgeModCmd::create(box, "fade", opacity),
                        [&] { EXPECT_TRUE(box->leftEdgeModifications("fade").empty()); });
  // The round trip leaves the removal done, so the left list is already empty and a second removal
  // finds nothing.
  scene.expectRefusal<OrvantaException>(RemoveLeftEdgeModCmd::create(box, "fade", opacity),
                                        "trying to remove non existant left edge mod");
  // The right edge of "fade" never had a modification in this test, which gives the message for
  // the other side.
  scene.expectRefusal<OrvantaException>(RemoveRightEdgeModCmd::create(box, "fade", opacity),
                                        "trying to remove non existant right edge mod");
}

TEST_F(RemoveEdgeModCmdTest, WritesOnlyItsNameAndACloneCarriesWhatWasRemoved) {
  box->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
  auto const command = RemoveRightEdgeModCmd::create(box, "fade", opacity);
  command->setName("no fade");
  EXPECT_EQ(writeXml(*command), "<RemoveRightEdgeModCmd id=\"1\"  />\n");
  ASSERT_TRUE(scene.project->execute(command));
  // Cloned after the run, when the command holds the modification it took off. The name is not
  // copied.
  std::shared_ptr<RemoveEdgeModCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy), "<RemoveRightEdgeModCmd id=\"1\"  />\n");
  // The copy takes the same modification off and puts it back.
  scene.project->undo();
  // The copy can run only because the original was undone first, which put the modification back
  // on the box for it to find.
  ASSERT_TRUE(scene.project->execute(copy));
  scene.project->undo();
  EXPECT_EQ(box->rightEdgeModifications("fade").size(), 1U);
  // A clone of the left command must be a left command as well, which shows in the element name.
  EXPECT_EQ(writeXml(*std::shared_ptr<RemoveEdgeModCmd>(
                RemoveLeftEdgeModCmd::create(box, "fade", opacity)->clone())),
            "<RemoveLeftEdgeModCmd id=\"1\"  />\n");
}

}  // namespace
}  // namespace Orvanta
