/*
 * Exercises the command that appends an effect, first on a box with one effect list, then on a
 * unified media with an audio and a picture half. Each test creates a command, runs it through the
 * scene or its project, and compares the effect pointers, the command's XML or the refusal raised.
 * The XML shows what the command remembers after an undo, namely the effect taken off and its
 * index, and that is what a redo works from.
 */
#include "orvanta/commands/effects/AddEffectCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/EffectedBoxTest.h"
#include "support/media/EffectedUnifiedTest.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::writeXml;

class AddEffectCmdTest : public testing::EffectedBoxTest {
 protected:
  // The cast to Effectable matters: the command writes the address of that base, which can differ
  // from the address of the TextBox itself.
  std::string xmlOf(Effect const* effectToAdd, Effect const* removed, int index) const {
    return "<AddEffectCmd id=\"1\" effectable=\"" +
           Command::pointerText(static_cast<Effectable const*>(box.get())) + "\" effectToAdd=\"" +
           Command::pointerText(effectToAdd) + "\" removedEffect=\"" +
           Command::pointerText(removed) + "\" removedEffectIndex=\"" + std::to_string(index) +
           "\" />\n";
  }
};

TEST_F(AddEffectCmdTest, AppendsAndARedoPutsTheEffectBackAtTheIndexItHad) {
  auto const first = effect("first");
  auto const command = AddEffectCmd::create(box, first);
  // Nothing has been taken off yet, so the removed effect is null and its index 0.
  EXPECT_EQ(xmlOf(first.get(), nullptr, 0), writeXml(*command));
  scene.expectRoundTrip(command,
                        [&] { EXPECT_EQ(effects(), std::vector<Effect const*>{first.get()}); });

  scene.project->undo();
  EXPECT_EQ(writeXml(*command), xmlOf(first.get(), first.get(), 0));
  // The second effect goes straight onto the box, past the history, so the redo stays available.
  // The list is then {second}; redo puts first back at index 0, giving {first, second}, where a
  // plain append would give {second, first}.
  auto const second = effect("second");
  box->addEffect(second);
  scene.project->redo();
  EXPECT_EQ(effects(), (std::vector<Effect const*>{first.get(), second.get()}));
  EXPECT_EQ(command->description(), "");
}

TEST_F(AddEffectCmdTest, RefusalsChangeNothing) {
  scene.expectRefusal<OrvantaException>(AddEffectCmd::create(nullptr, effect("lost")),
                                        "attempting to use a null effectable");
  scene.expectRefusal<ValueException<std::shared_ptr<Effect const>>>(
      AddEffectCmd::create(box, nullptr), "trying to add a null effect");
}

TEST_F(AddEffectCmdTest, ACloneIsBlank) {
  auto const first = effect("first");
  auto const command = AddEffectCmd::create(box, first);
  command->setName("add");
  // Executing and undoing first fills the fields of the original, so the zeros in the copy's XML
  // show that clone carries none of them over.
  ASSERT_TRUE(scene.project->execute(command));
  scene.project->undo();
  std::shared_ptr<AddEffectCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy),
            "<AddEffectCmd id=\"1\" effectable=\"0000000000000000\" "
            "effectToAdd=\"0000000000000000\" removedEffect=\"0000000000000000\" "
            "removedEffectIndex=\"0\" />\n");
  scene.expectRefusal<OrvantaException>(copy, "attempting to use a null effectable");
}

// On a unified media an addition takes the place after the last; undo and redo give back each
// document, whichever half holds the effect.
class AddEffectCmdOnUnifiedTest : public testing::EffectedUnifiedTest {};

TEST_F(AddEffectCmdOnUnifiedTest, UndoAndRedoGiveBackEachDocument) {
  for (bool const audio : {true, false}) {
    SCOPED_TRACE(audio ? "audio" : "picture");
    scene.expectRoundTrip(AddEffectCmd::create(media, audio ? audioEffect() : pictureEffect()));
    // Takes the effect off again, so that the picture pass starts from the same document as the
    // audio pass.
    scene.project->undo();
  }
}

}  // namespace
}  // namespace Orvanta
