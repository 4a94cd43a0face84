/*
 * Exercises the command that removes a given effect, on a box with three effects and on a unified
 * media. A run finds the effect in the list and records it together with its index, and undo
 * inserts the same object at that index. The tests follow this record through the command's XML,
 * and check an undo whose index has become too large. Effects that are null or not in the list are
 * refused, as is a blank clone.
 */
#include "orvanta/commands/effects/RemoveEffectCmd.h"

#include <gtest/gtest.h>

#include <cstddef>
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

class RemoveEffectCmdTest : public testing::EffectedBoxTest {
 protected:
  // The box starts with held[0], held[1] and held[2], at the indexes 0 to 2.
  RemoveEffectCmdTest() { holdThree(); }
};

TEST_F(RemoveEffectCmdTest, RemovesAndPutsTheSameEffectBackAtItsIndex) {
  // The middle effect has index 1, which differs from the blank 0, so a recorded index can be told
  // from an unset one, and putting it back at either end would show.
  auto const command = RemoveEffectCmd::create(box, held[1]);
  EXPECT_EQ(writeXml(*command),
            "<RemoveEffectCmd id=\"1\" effectable=\"" +
                Command::pointerText(static_cast<Effectable const*>(box.get())) +
                "\" effectToRemove=\"" + Command::pointerText(held[1].get()) +
                "\" removedEffect=\"0000000000000000\" removedEffectIndex=\"0\" />\n");
  scene.expectRoundTrip(command, [&] {
    EXPECT_EQ(effects(), (std::vector<Effect const*>{held[0].get(), held[2].get()}));
    // Only the run fills in the record: the removed effect was null before and is now held[1],
    // with index 1.
    EXPECT_EQ(writeXml(*command),
              "<RemoveEffectCmd id=\"1\" effectable=\"" +
                  Command::pointerText(static_cast<Effectable const*>(box.get())) +
                  "\" effectToRemove=\"" + Command::pointerText(held[1].get()) +
                  "\" removedEffect=\"" + Command::pointerText(held[1].get()) +
                  "\" removedEffectIndex=\"1\" />\n");
  });
}

TEST_F(RemoveEffectCmdTest, AnUndoWhoseIndexNoLongerFitsLeavesTheEffectOut) {
  ASSERT_TRUE(scene.project->execute(RemoveEffectCmd::create(box, held[2])));
  box->removeEffect(0);
  std::string const shrunk = scene.document();
  // The removed effect had index 2, but the list has shrunk to {held[1]}, where 2 lies beyond the
  // place after the last. The undo throws nothing and leaves list and document as they are.
  scene.project->undo();
  EXPECT_EQ(effects(), std::vector<Effect const*>{held[1].get()});
  EXPECT_EQ(scene.document(), shrunk);
  EXPECT_EQ(scene.undoCount(), 1U);
}

TEST_F(RemoveEffectCmdTest, RefusalsChangeNothing) {
  using EffectRefusal = ValueException<std::shared_ptr<Effect const>>;
  // This effect was never added to the box, so the search for it fails.
  scene.expectRefusal<EffectRefusal>(RemoveEffectCmd::create(box, effect("stranger")),
                                     "effect to remove isn't found");
  scene.expectRefusal<EffectRefusal>(RemoveEffectCmd::create(box, nullptr),
                                     "trying to remove a null effect");
  // The clone loses the effectable along with the effect, so running it is refused for the null
  // effectable.
  std::shared_ptr<RemoveEffectCmd> const copy(RemoveEffectCmd::create(box, held[0])->clone());
  EXPECT_EQ(writeXml(*copy),
            "<RemoveEffectCmd id=\"1\" effectable=\"0000000000000000\" "
            "effectToRemove=\"0000000000000000\" removedEffect=\"0000000000000000\" "
            "removedEffectIndex=\"0\" />\n");
  scene.expectRefusal<OrvantaException>(copy, "attempting to use a null effectable");
}

// On a unified media a removal takes the effect out of its half; undo puts it back at its place in
// that half's own list, with its place ("effectIndex") in the unified order as it was.
class RemoveEffectCmdOnUnifiedTest : public testing::EffectedUnifiedTest {};

TEST_F(RemoveEffectCmdOnUnifiedTest, UndoPutsTheEffectBackInItsHalfWithItsPlace) {
  // Goes through the held effects one at a time; the undo at the end of each pass gives the next
  // one the full list again.
  for (std::size_t index = 0; index < held.size(); ++index) {
    SCOPED_TRACE(index);
    scene.expectRoundTrip(RemoveEffectCmd::create(media, held[index]));
    scene.project->undo();
  }
}

}  // namespace
}  // namespace Orvanta
