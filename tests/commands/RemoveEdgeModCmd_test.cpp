/*
 * Runs the commands that take one modification off the left or right edge of an effect or a media,
 * through the project so that undo and redo apply. A command finds its target by group name and
 * parameter, and keeps what it removed so that undo can give it back. Undo appends the
 * modification instead of restoring its old position, so the order within a group can change.
 */
#include "orvanta/commands/RemoveEdgeModCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/commands/RemoveLeftEdgeModCmd.h"
#include "orvanta/commands/RemoveRightEdgeModCmd.h"
#include "orvanta/effects/FadeInFunc.h"
#include "orvanta/effects/FadeOutFunc.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/TextBox.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/CommandScene.h"
#include "support/FakeEffect.h"
#include "support/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

class RemoveEdgeModCmdTest : public ::testing::Test {
 protected:
  // Members initialise in this order: the box needs the scene, and the opacity needs the box.
  CommandScene scene;
  std::shared_ptr<TextBox> box = scene.placedBox(scene.pictures, 10, 40);
  std::shared_ptr<Parameter<double> const> opacity = std::as_const(*box).opacity();
};

TEST_F(RemoveEdgeModCmdTest, TakesTheModificationOffAndAppendsItAgainOnUndo) {
  // An effect with two modified parameters on its right edge.
  auto const first = std::make_shared<LeftParameter<double>>(scene.project, "first", nullptr);
  auto const second = std::make_shared<LeftParameter<double>>(scene.project, "second", nullptr);
  auto const effect = std::make_shared<testing::FakeEffect>(
      "Glow", scene.project, std::vector<std::shared_ptr<ParameterInterface const>>{first, second});
  box->addEffect(effect);
  effect->addRightEdgeModification("fade", EdgeModification(first, FadeOutFunc()));
  effect->addRightEdgeModification("fade", EdgeModification(second, FadeInFunc()));

  // The group goes from first, second to second alone; the undo then gives second, first.
  auto const command = RemoveRightEdgeModCmd::create(effect, "fade", first);
  ASSERT_TRUE(scene.project->execute(command));
  auto mods = effect->rightEdgeModifications("fade");
  ASSERT_EQ(mods.size(), 1U);
  EXPECT_EQ(mods[0].parameter(), second);
  scene.project->undo();
  mods = effect->rightEdgeModifications("fade");
  ASSERT_EQ(mods.size(), 2U);
  EXPECT_EQ(mods[0].parameter(), second);
  EXPECT_EQ(mods[1].parameter(), first);
  EXPECT_EQ(mods[1].func().ident(), "FadeOutFunc");
  // Redo meets the group in another order than the first run did, with first now at index 1, so a
  // remembered position would not do.
  scene.project->redo();
  EXPECT_EQ(effect->rightEdgeModifications("fade").size(), 1U);
}

TEST_F(RemoveEdgeModCmdTest, RoundTripsOnAMediaAndRefusesWhatTheGroupLacks) {
  box->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  box->setLeftEdgeModificationLength("fade", SafeRational(5));
  scene.expectRoundTrip(RemoveLeftEdgeModCmd::create(box, "fade", opacity),
                        [&] { EXPECT_TRUE(box->leftEdgeModifications("fade").empty()); });
  // The round trip leaves the removal carried out, so the group no longer holds the opacity. The
  // right edge below never had it.
  scene.expectRefusal<OrvantaException>(RemoveLeftEdgeModCmd::create(box, "fade", opacity),
                                        "trying to remove non existant left edge mod");
  scene.expectRefusal<OrvantaException>(RemoveRightEdgeModCmd::create(box, "fade", opacity),
                                        "trying to remove non existant right edge mod");
}

TEST_F(RemoveEdgeModCmdTest, WritesOnlyItsNameAndACloneCarriesWhatWasRemoved) {
  box->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
  auto const command = RemoveRightEdgeModCmd::create(box, "fade", opacity);
  command->setName("no fade");
  // Neither the name nor the media, group and parameter are written; the two blanks before the
  // slash belong to the expected text.
  EXPECT_EQ(writeXml(*command), "<RemoveRightEdgeModCmd id=\"1\"  />\n");
  ASSERT_TRUE(scene.project->execute(command));
  // Cloned after the run, so that there is a removed modification to carry over; the name is
  // dropped.
  std::shared_ptr<RemoveEdgeModCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy), "<RemoveRightEdgeModCmd id=\"1\"  />\n");
  // The copy takes the same modification off and puts it back.
  scene.project->undo();
  // The undo has to come first: while the original's removal stands, the copy would find nothing
  // to remove and be refused.
  ASSERT_TRUE(scene.project->execute(copy));
  scene.project->undo();
  EXPECT_EQ(box->rightEdgeModifications("fade").size(), 1U);
  // Held by the common base type, the clone still writes the left edge's element name, so cloning
  // keeps the concrete class.
  EXPECT_EQ(writeXml(*std::shared_ptr<RemoveEdgeModCmd>(
                RemoveLeftEdgeModCmd::create(box, "fade", opacity)->clone())),
            "<RemoveLeftEdgeModCmd id=\"1\"  />\n");
}

}  // namespace
}  // namespace Orvanta
