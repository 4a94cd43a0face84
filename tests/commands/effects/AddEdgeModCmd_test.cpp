/*
 * Adds edge modifications, a parameter joined with a function such as a fade, to the left or right
 * edge of a media or an effect, inside a named group. The edits go through the
 * EdgeModCommandHandler, either from the add commands or from a host's own command, and both ways
 * must undo completely. Adding also tells the stored function which timeline and visual media it
 * works on. Null or foreign parameters and targets are refused when the command runs, with the
 * document unchanged.
 */
#include "orvanta/commands/effects/AddEdgeModCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/effects/functions/RotateFunc.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/project/EdgeModCommandHandler.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

// Each test starts with a text box placed at 10 for 40. The members are initialized in the order
// they stand, so the scene must come before the box and the box before its parameter.
class AddEdgeModCmdTest : public ::testing::Test {
 protected:
  CommandScene scene;
  std::shared_ptr<TextBox> box = scene.placedBox(scene.pictures, 10, 40);
  // as_const picks the const accessor, the same one that commands holding a pointer to a const box
  // use.
  std::shared_ptr<Parameter<double> const> opacity = std::as_const(*box).opacity();
};

// Commands a host writes from the handler's edits by their names: a fade in and a fade out
// over `length` at the two edges of group "fade" of a text box.
class FadeBothEdgesCmd : public CommandBase<FadeBothEdgesCmd> {
 public:
  // The tests call create() on this class, which is not declared here and so is inherited from
  // CommandBase.
  static constexpr char kXmlName[] = "FadeBothEdgesCmd";

  FadeBothEdgesCmd(std::shared_ptr<TextBox const> box, SafeRational length)
      : box_(std::move(box)), length_(length) {}

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override {
    EdgeModCommandHandler* const edges = handler.edgeModCommandHandler();
    // The modifications go in before their lengths; reverse() walks the four edits back in the
    // opposite order.
    edges->addLeftEdgeModification("fade", box_, EdgeModification(box_->opacity(), FadeInFunc()));
    edges->addRightEdgeModification("fade", box_, EdgeModification(box_->opacity(), FadeOutFunc()));
    edges->setLeftEdgeModificationLength("fade", box_, length_);
    edges->setRightEdgeModificationLength("fade", box_, length_);
  }
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override {
    EdgeModCommandHandler* const edges = handler.edgeModCommandHandler();
    // The lengths are set to 0 instead of to a remembered value, so the command suits a box whose
    // edges had no length in this group.
    edges->setRightEdgeModificationLength("fade", box_, SafeRational(0));
    edges->setLeftEdgeModificationLength("fade", box_, SafeRational(0));
    // The group, the target and the parameter are enough to find the entry; the function is not
    // needed.
    edges->removeRightEdgeModification("fade", box_, box_->opacity());
    edges->removeLeftEdgeModification("fade", box_, box_->opacity());
  }

 private:
  std::shared_ptr<TextBox const> box_;
  SafeRational length_;
};

// ... and one that edits through an add command's own edit of its edge.
class FadeInThroughAddCmd : public CommandBase<FadeInThroughAddCmd> {
 public:
  static constexpr char kXmlName[] = "FadeInThroughAddCmd";

  // Builds the inner command from the box_ member, because the argument of the same name has been
  // moved from by then.
  explicit FadeInThroughAddCmd(std::shared_ptr<TextBox const> box)
      : box_(std::move(box)),
        add_(AddLeftEdgeModCmd::create(box_, "fade",
                                       EdgeModification(box_->opacity(), FadeInFunc()))) {}

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override {
    // The inner command is never executed itself. It only lends its edit, which works on the
    // handler of this command, so the change belongs to this command's history.
    add_->addEdgeMod(handler.edgeModCommandHandler(), box_, "fade",
                     EdgeModification(box_->opacity(), FadeInFunc()));
  }
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override {
    // The modification is made anew here, so the entry is found without the object that was added.
    add_->removeEdgeMod(handler.edgeModCommandHandler(), box_, "fade",
                        EdgeModification(box_->opacity(), FadeInFunc()));
  }

 private:
  // Must stay declared before add_, whose initializer reads it; members are initialized in
  // declaration order, whatever the constructor's list says.
  std::shared_ptr<TextBox const> box_;
  std::shared_ptr<AddLeftEdgeModCmd> add_;
};

TEST_F(AddEdgeModCmdTest, AHostsCommandEditsThroughTheEditsByTheirNames) {
  scene.expectRoundTrip(FadeBothEdgesCmd::create(box, SafeRational(5)), [&] {
    // Different functions sit on the two edges, but one length was given to both, so each edge
    // reports 5.
    EXPECT_EQ(box->leftEdgeModificationLength("fade"), SafeRational(5));
    EXPECT_EQ(box->rightEdgeModificationLength("fade"), SafeRational(5));
    ASSERT_EQ(box->leftEdgeModifications("fade").size(), 1U);
    EXPECT_EQ(box->leftEdgeModifications("fade")[0].func().ident(), "FadeInFunc");
    ASSERT_EQ(box->rightEdgeModifications("fade").size(), 1U);
    EXPECT_EQ(box->rightEdgeModifications("fade")[0].func().ident(), "FadeOutFunc");
  });
  scene.project->undo();
  // A group left without entries on both edges also drops out of the list of names.
  EXPECT_TRUE(box->edgeModGroupNames()->empty());

  // The box is clean again after the undo, so exactly one entry on the left shows that the inner
  // edit was applied once.
  scene.expectRoundTrip(FadeInThroughAddCmd::create(box), [&] {
    ASSERT_EQ(box->leftEdgeModifications("fade").size(), 1U);
    EXPECT_EQ(box->leftEdgeModifications("fade")[0].parameter(), opacity);
    EXPECT_TRUE(box->rightEdgeModifications("fade").empty());
  });
}

TEST_F(AddEdgeModCmdTest, AddsToEitherEdgeAndTakesItOffOnUndo) {
  // The right edge must stay empty: a group name is shared by both edges, their entries are not.
  scene.expectRoundTrip(
      AddLeftEdgeModCmd::create(box, "fade", EdgeModification(opacity, FadeInFunc())), [&] {
        auto const added = box->leftEdgeModifications("fade");
        ASSERT_EQ(added.size(), 1U);
        EXPECT_EQ(added[0].parameter(), opacity);
        EXPECT_EQ(added[0].func().ident(), "FadeInFunc");
        EXPECT_TRUE(box->rightEdgeModifications("fade").empty());
      });
  scene.expectRoundTrip(
      AddRightEdgeModCmd::create(box, "fade", EdgeModification(opacity, FadeOutFunc())), [&] {
        auto const added = box->rightEdgeModifications("fade");
        ASSERT_EQ(added.size(), 1U);
        EXPECT_EQ(added[0].func().ident(), "FadeOutFunc");
        // The first trip left its command done, so the left entry is still there. Both edges may
        // hold a modification of the same parameter in the same group.
        EXPECT_EQ(box->leftEdgeModifications("fade").size(), 1U);
      });
}

TEST_F(AddEdgeModCmdTest, UndoGivesBackTheOrderOfTheGroups) {
  // A slide on the left edge, a fade on the right: listed as slide, then fade. An addition to
  // the left edge of "fade" lists fade first; its undo lists them as they were.
  ASSERT_TRUE(scene.project->execute(
      AddLeftEdgeModCmd::create(box, "slide", EdgeModification(opacity, FadeInFunc()))));
  ASSERT_TRUE(scene.project->execute(
      AddRightEdgeModCmd::create(box, "fade", EdgeModification(opacity, FadeOutFunc()))));
  // The order of the names is part of the state that undo must restore, so it is compared as a
  // list and not as a set.
  std::vector<std::string> const before{"slide", "fade"};
  ASSERT_EQ(*box->edgeModGroupNames(), before);
  scene.expectRoundTrip(
      AddLeftEdgeModCmd::create(box, "fade", EdgeModification(opacity, FadeInFunc())), [&] {
        EXPECT_EQ(*box->edgeModGroupNames(), (std::vector<std::string>{"fade", "slide"}));
      });
  // The trip ends with the command done, hence the new order here and the old one only after the
  // undo.
  EXPECT_EQ(*box->edgeModGroupNames(), (std::vector<std::string>{"fade", "slide"}));
  scene.project->undo();
  EXPECT_EQ(*box->edgeModGroupNames(), before);
}

TEST_F(AddEdgeModCmdTest, GivesTheFunctionThisTimelineAndTheVisualMediaItModifies) {
  ASSERT_TRUE(scene.project->execute(
      AddLeftEdgeModCmd::create(box, "turn", EdgeModification(opacity, RotateFunc(1)))));
  // The cast works on a pointer and gives null for another kind of function, which the assertion
  // catches before it is used. The stored entries are read because the pointer is still needed in
  // the lines below.
  auto const* rotation =
      dynamic_cast<RotateFunc const*>(&box->storedLeftEdgeModifications("turn")[0].func());
  ASSERT_NE(rotation, nullptr);
  ASSERT_NE(rotation->auxInfo(), nullptr);
  // The function holds its media weakly, hence lock(). Casting the box to the base type first
  // makes both sides pointers to the same base part, which need not start where the whole object
  // does.
  EXPECT_EQ(rotation->auxInfo()->visualMedia().lock().get(),
            static_cast<FramedMedia const*>(box.get()));
  EXPECT_EQ(rotation->auxInfo()->timeline().lock().get(),
            static_cast<CompositionFrame const*>(scene.project->timeline().get()));

  // An effect is no visual media: the function learns only the timeline.
  auto const angle = std::make_shared<LeftParameter<double>>(scene.project, "angle", nullptr);
  // The effect is given angle as its parameter, so the modification below changes something the
  // effect owns.
  auto const effect = std::make_shared<testing::FakeEffect>(
      "Spin", scene.project, std::vector<std::shared_ptr<ParameterInterface const>>{angle});
  // The effect joins the box in the scene before the command targets it.
  box->addEffect(effect);
  ASSERT_TRUE(scene.project->execute(
      AddRightEdgeModCmd::create(effect, "turn", EdgeModification(angle, RotateFunc(1)))));
  auto const* effectRotation =
      dynamic_cast<RotateFunc const*>(&effect->storedRightEdgeModifications("turn")[0].func());
  ASSERT_NE(effectRotation, nullptr);
  ASSERT_NE(effectRotation->auxInfo(), nullptr);
  // The auxiliary info itself exists, as asserted above; only its media reference is empty.
  EXPECT_EQ(effectRotation->auxInfo()->visualMedia().lock(), nullptr);
  EXPECT_EQ(effectRotation->auxInfo()->timeline().lock().get(),
            static_cast<CompositionFrame const*>(scene.project->timeline().get()));
}

TEST_F(AddEdgeModCmdTest, RefusalsChangeNothing) {
  // The message is compared exactly, and the blank at its end is part of it.
  scene.expectRefusal<OrvantaException>(
      AddLeftEdgeModCmd::create(box, "fade", EdgeModification(nullptr, FadeInFunc())),
      "trying to add an edge mod with a null parameter ");
  ASSERT_TRUE(scene.project->execute(
      AddLeftEdgeModCmd::create(box, "fade", EdgeModification(opacity, FadeInFunc()))));
  // Within one group and edge a parameter takes one modification; a different function does not
  // make it a second one.
  scene.expectRefusal<OrvantaException>(
      AddLeftEdgeModCmd::create(box, "fade", EdgeModification(opacity, FadeOutFunc())),
      "trying to add an edge mod for a parameter already with a mod");
  // A null target is accepted when the command is made and refused when it runs.
  scene.expectRefusal<OrvantaException>(
      AddRightEdgeModCmd::create(nullptr, "fade", EdgeModification(opacity, FadeInFunc())),
      "attempting to use a null target");

  // Taken away by other means, the undo is refused and the entry stays.
  box->removeLeftEdgeModification("fade", opacity);
  // Taken after the entry was removed directly, so the comparison shows that the failed undo
  // changed nothing further.
  std::string const before = scene.document();
  EXPECT_EQ(testing::exactRefusal<OrvantaException>([&] { scene.project->undo(); }),
            "trying to remove non existant left edge mod");
  EXPECT_EQ(scene.document(), before);
}

// Neither a parameter nor a target of another project is taken in: this project's document
// would name a parameter no element of it has, and their media would change outside their
// history.
TEST_F(AddEdgeModCmdTest, RefusesAParameterOrATargetOfAnotherProject) {
  // Held by a pointer so that the other project can be destroyed in the middle of the test.
  auto elsewhere = std::make_unique<CommandScene>();
  std::shared_ptr<TextBox> const theirs = elsewhere->placedBox(elsewhere->pictures, 0, 40);
  // Kept to show that the refused command left the other project untouched as well.
  std::string const theirDocument = elsewhere->document();

  // The target is ours and only the parameter is foreign; the next case turns that round, so each
  // check is met on its own.
  scene.expectRefusal<OrvantaException>(
      AddRightEdgeModCmd::create(box, "fade",
                                 EdgeModification(std::as_const(*theirs).opacity(), FadeOutFunc())),
      "parameter doesn't belong to project");
  scene.expectRefusal<OrvantaException>(
      AddLeftEdgeModCmd::create(theirs, "fade", EdgeModification(opacity, FadeInFunc())),
      "target doesn't belong to project");
  EXPECT_EQ(elsewhere->document(), theirDocument);

  std::string const before = scene.document();
  // With the other project gone, writing this one again must give the same text, so nothing of the
  // other was taken in.
  elsewhere.reset();
  EXPECT_EQ(scene.document(), before);
}

TEST_F(AddEdgeModCmdTest, WritesOnlyItsNameAndACloneIsAWorkingCopy) {
  auto const command =
      AddRightEdgeModCmd::create(box, "fade", EdgeModification(opacity, FadeOutFunc()));
  command->setName("fade out");
  EXPECT_EQ(writeXml(*command), "<AddRightEdgeModCmd id=\"1\"  />\n");
  // Cloned through the base type; the name written below shows that the clone is still a command
  // for the right edge.
  std::shared_ptr<AddEdgeModCmd> const copy(command->clone());
  // The name given to the original is not handed on to the clone.
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy), "<AddRightEdgeModCmd id=\"1\"  />\n");
  // The original never ran, so the single entry comes from the clone, which can be done, undone
  // and redone by itself.
  scene.expectRoundTrip(copy, [&] { EXPECT_EQ(box->rightEdgeModifications("fade").size(), 1U); });
  // The same for the left edge: the clone must write the name of its own edge and not that of a
  // shared base.
  EXPECT_EQ(writeXml(*std::shared_ptr<AddEdgeModCmd>(
                AddLeftEdgeModCmd::create(box, "fade", EdgeModification(opacity, FadeInFunc()))
                    ->clone())),
            "<AddLeftEdgeModCmd id=\"1\"  />\n");
}

}  // namespace
}  // namespace Orvanta
