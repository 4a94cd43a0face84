/*
 * Exercises the command that inserts an effect at a given index, on a box that starts with three
 * effects and on a unified media. A run moves the effects from that index on one place up, and
 * undo takes the inserted one out again. After the undo the command holds the effect and the index
 * it had, which the tests read from its XML and which the redo uses. Indexes outside the list and
 * blank clones are refused.
 */
#include "orvanta/commands/effects/InsertEffectCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/EffectedBoxTest.h"
#include "support/media/EffectedUnifiedTest.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::writeXml;

class InsertEffectCmdTest : public testing::EffectedBoxTest {
 protected:
  // Every test on the box starts with held[0], held[1] and held[2] in the list, in that order.
  InsertEffectCmdTest() { holdThree(); }
};

TEST_F(InsertEffectCmdTest, InsertsAtItsIndexAndARedoPutsTheEffectBackWhereItWas) {
  auto const inserted = effect("new");
  auto const command = InsertEffectCmd::create(box, inserted, 0);
  scene.expectRoundTrip(command, [&] {
    EXPECT_EQ(effects(), (std::vector<Effect const*>{inserted.get(), held[0].get(), held[1].get(),
                                                     held[2].get()}));
  });
  scene.project->undo();
  // After the undo the inserted effect is also the removed one, with the index 0 it was taken
  // from.
  EXPECT_EQ(writeXml(*command),
            "<InsertEffectCmd id=\"1\" effectable=\"" +
                Command::pointerText(static_cast<Effectable const*>(box.get())) +
                "\" effectToInsert=\"" + Command::pointerText(inserted.get()) +
                "\" atIndex=\"0\" removedEffect=\"" + Command::pointerText(inserted.get()) +
                "\" removedEffectIndex=\"0\" />\n");
  // The list changed meanwhile: the redo goes by the recorded index, not by `atIndex`.
  box->removeEffect(0);
  // The list is now {held[1], held[2]}. Index 0 still fits, so the redo puts the new effect in
  // front of both.
  scene.project->redo();
  EXPECT_EQ(effects(), (std::vector<Effect const*>{inserted.get(), held[1].get(), held[2].get()}));
}

TEST_F(InsertEffectCmdTest, RefusesAnIndexOutsideTheList) {
  // With three effects the place after the last is index 3, so 4 is the first index too high, and
  // -1 the first too low.
  scene.expectRefusal<IndexException>(InsertEffectCmd::create(box, effect("new"), 4),
                                      "Invalid index:4");
  scene.expectRefusal<IndexException>(InsertEffectCmd::create(box, effect("new"), -1),
                                      "Invalid index:-1");
}

TEST_F(InsertEffectCmdTest, ACloneIsBlank) {
  // Index 2 differs from the blank value, so atIndex="0" in the copy shows that the index was not
  // carried over.
  auto const command = InsertEffectCmd::create(box, effect("new"), 2);
  command->setName("insert");
  std::shared_ptr<InsertEffectCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy),
            "<InsertEffectCmd id=\"1\" effectable=\"0000000000000000\" "
            "effectToInsert=\"0000000000000000\" atIndex=\"0\" "
            "removedEffect=\"0000000000000000\" removedEffectIndex=\"0\" />\n");
  scene.expectRefusal<OrvantaException>(copy, "attempting to use a null effectable");
}

// On a unified media an insertion raises the places ("effectIndex") of the effects from its
// index on; undo gives them back and redo raises them again, wherever the effect goes and
// whichever half holds it.
class InsertEffectCmdOnUnifiedTest : public testing::EffectedUnifiedTest {};

TEST_F(InsertEffectCmdOnUnifiedTest, UndoGivesBackThePlacesTheInsertionRaised) {
  for (int at = 0; at <= 4; ++at) {
    for (bool const audio : {true, false}) {
      SCOPED_TRACE(std::to_string(at) + (audio ? " audio" : " picture"));
      scene.expectRoundTrip(
          InsertEffectCmd::create(media, audio ? audioEffect() : pictureEffect(), at));
      // Without this undo the list would grow with each pass, and the same index would stand for
      // another place.
      scene.project->undo();
    }
  }
}

}  // namespace
}  // namespace Orvanta
