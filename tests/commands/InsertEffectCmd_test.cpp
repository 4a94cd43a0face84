/*
 * Checks a command that inserts an effect into a text box's effect list: where the effect lands,
 * what undo and redo do, which indexes are refused, and what a clone carries over. Each test
 * starts from a placed box already holding three effects. Results are read in two ways, as the
 * order of effect pointers in the box and as the command's own XML.
 */
#include "orvanta/commands/InsertEffectCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/Effect.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/TextBox.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/CommandScene.h"
#include "support/FakeEffect.h"
#include "support/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::FakeEffect;
using testing::writeXml;

class InsertEffectCmdTest : public ::testing::Test {
 protected:
  InsertEffectCmdTest() {
    for (auto const& each : held) {
      box->addEffect(each);
    }
  }
  std::shared_ptr<Effect> effect(std::string name) const {
    return std::make_shared<FakeEffect>(std::move(name), scene.project);
  }
  // Lists raw pointers, so comparisons go by object identity and two effects of the same name
  // still differ.
  std::vector<Effect const*> effects() const {
    std::vector<Effect const*> list;
    for (auto const& each : std::as_const(*box).allEffects()) {
      list.push_back(each.get());
    }
    return list;
  }

  // Declaration order matters: `box` and `held` are both initialized from `scene`, and the
  // constructor body then adds `held` to `box`.
  CommandScene scene;
  std::shared_ptr<TextBox> box = scene.placedBox(scene.pictures, 10, 40);
  std::vector<std::shared_ptr<Effect>> held{effect("a"), effect("b"), effect("c")};
};

TEST_F(InsertEffectCmdTest, InsertsAtItsIndexAndARedoPutsTheEffectBackWhereItWas) {
  auto const inserted = effect("new");
  auto const command = InsertEffectCmd::create(box, inserted, 0);
  scene.expectRoundTrip(command, [&] {
    EXPECT_EQ(effects(), (std::vector<Effect const*>{inserted.get(), held[0].get(), held[1].get(),
                                                     held[2].get()}));
  });
  scene.project->undo();
  // The XML is read after the undo, so the removed effect and its index are filled in. The cast
  // gives the address of the `Effectable` base, which may differ from the box's own.
  EXPECT_EQ(writeXml(*command),
            "<InsertEffectCmd id=\"1\" effectable=\"" +
                Command::pointerText(static_cast<Effectable const*>(box.get())) +
                "\" effectToInsert=\"" + Command::pointerText(inserted.get()) +
                "\" atIndex=\"0\" removedEffect=\"" + Command::pointerText(inserted.get()) +
                "\" removedEffectIndex=\"0\" />\n");
  // The list changed meanwhile: the redo goes by the recorded index, not by `atIndex`.
  box->removeEffect(0);
  // The list is b, c by now, so putting the effect back at 0 gives new, b, c.
  scene.project->redo();
  EXPECT_EQ(effects(), (std::vector<Effect const*>{inserted.get(), held[1].get(), held[2].get()}));
}

TEST_F(InsertEffectCmdTest, RefusesAnIndexOutsideTheList) {
  // With three effects held, the end of the list is position 3, so 4 lies past it.
  scene.expectRefusal<IndexException>(InsertEffectCmd::create(box, effect("new"), 4),
                                      "Invalid index:4");
  scene.expectRefusal<IndexException>(InsertEffectCmd::create(box, effect("new"), -1),
                                      "Invalid index:-1");
}

TEST_F(InsertEffectCmdTest, ACloneIsBlank) {
  auto const command = InsertEffectCmd::create(box, effect("new"), 2);
  command->setName("insert");
  std::shared_ptr<InsertEffectCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy),
            "<InsertEffectCmd id=\"1\" effectable=\"0000000000000000\" "
            "effectToInsert=\"0000000000000000\" atIndex=\"0\" "
            "removedEffect=\"0000000000000000\" removedEffectIndex=\"0\" />\n");
  // Having no target, the copy is refused when run.
  scene.expectRefusal<OrvantaException>(copy, "attempting to use a null effectable");
}

}  // namespace
}  // namespace Orvanta
