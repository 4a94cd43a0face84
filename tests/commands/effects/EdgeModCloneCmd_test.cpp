/*
 * Exercises a command that copies a media and divides its edge modifications: the original keeps
 * the left edge, the copy receives the right one. The copy is reached through mediaClone once the
 * command has run; it is not placed in the document. Undo returns the right edge to the original,
 * and redo divides the two again with the same copy. The remaining tests cover a group with
 * like-named parameters, overlapping edge lengths, a copied project history and a null media.
 */
#include "orvanta/commands/effects/EdgeModCloneCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::writeXml;

class EdgeModCloneCmdTest : public ::testing::Test {
 protected:
  // The two edges get different functions and lengths, 1 on the left and 2 on the right, so that a
  // mix-up of the edges shows in the checks.
  EdgeModCloneCmdTest() {
    box->addLeftEdgeModification("fade", EdgeModification(opacity(*box), FadeInFunc()));
    box->setLeftEdgeModificationLength("fade", SafeRational(1));
    box->addRightEdgeModification("fade", EdgeModification(opacity(*box), FadeOutFunc()));
    box->setRightEdgeModificationLength("fade", SafeRational(2));
  }

  // Takes any Media so that it serves both the box and its copy, which is held as a Media. The
  // cast is to a reference, so a media of another kind throws std::bad_cast.
  static std::shared_ptr<Parameter<double> const> opacity(Media const& media) {
    return dynamic_cast<TextBox const&>(media).opacity();
  }

  CommandScene scene;
  std::shared_ptr<TextBox> box = scene.placedBox(scene.pictures, 10, 40);
};

TEST_F(EdgeModCloneCmdTest, TheMediaKeepsItsLeftEdgeAndTheCopyGetsTheRightEdge) {
  auto const command = EdgeModCloneCmd::create(box);
  // There is no copy until the command has been executed.
  EXPECT_EQ(command->mediaClone(), nullptr);
  std::string const before = scene.document();
  ASSERT_TRUE(scene.project->execute(command));
  std::shared_ptr<Media> const copy = command->mediaClone();
  ASSERT_NE(copy, nullptr);
  // Shared by the checks after execute and after redo. A failing ASSERT in here leaves only the
  // lambda, not the test.
  auto const expectDivided = [&] {
    ASSERT_EQ(box->leftEdgeModifications("fade").size(), 1U);
    EXPECT_EQ(box->leftEdgeModificationLength("fade"), SafeRational(1));
    EXPECT_TRUE(box->rightEdgeModifications("fade").empty());
    // The length moves along with the modification, so the side that gave up an edge reads 0.
    EXPECT_EQ(box->rightEdgeModificationLength("fade"), SafeRational(0));
    EXPECT_TRUE(copy->leftEdgeModifications("fade").empty());
    EXPECT_EQ(copy->leftEdgeModificationLength("fade"), SafeRational(0));
    auto const right = copy->rightEdgeModifications("fade");
    ASSERT_EQ(right.size(), 1U);
    // The modification must act on the copy's own opacity; one still bound to the box's parameter
    // would alter the wrong media.
    EXPECT_EQ(right[0].parameter(), opacity(*copy));
    EXPECT_EQ(right[0].func().ident(), "FadeOutFunc");
    EXPECT_EQ(copy->rightEdgeModificationLength("fade"), SafeRational(2));
  };
  expectDivided();
  std::string const after = scene.document();
  // Kept to show that undo leaves the copy as it is, right edge included, although the box has its
  // own right edge back.
  std::string const copyAfter = writeXml(*copy);

  scene.project->undo();
  EXPECT_EQ(scene.document(), before);
  auto const restored = box->rightEdgeModifications("fade");
  ASSERT_EQ(restored.size(), 1U);
  EXPECT_EQ(restored[0].parameter(), opacity(*box));
  EXPECT_EQ(box->rightEdgeModificationLength("fade"), SafeRational(2));
  EXPECT_EQ(writeXml(*copy), copyAfter);

  scene.project->redo();
  // Redo hands out the same object, so a pointer taken after the first execute stays the right
  // one.
  EXPECT_EQ(command->mediaClone(), copy);
  EXPECT_EQ(scene.document(), after);
  expectDivided();
}

TEST_F(EdgeModCloneCmdTest, UndoGivesBackTheVeryModificationsOnTheParametersTheyHad) {
  ProjectWriter::Claim const writer;
  // A group holding a box: more than one of the parameters it lists is named "opacity", so a
  // modification found again by name could name another, and its own undo would then fail.
  auto const group = Group::create(Range<OrvTime>(0, 40), scene.project);
  group->mixer()->newTrack<GenericTrack>(-1)->addMedia(scene.box(40), 0);
  scene.project->execute(AddMediaCmd::create(
      scene.project->newTrack(scene.project->newMixer("groups"), -1), group, 0));
  // This is the opacity of the group itself, not that of the box inside it.
  std::shared_ptr<Parameter<double> const> const own = std::as_const(*group).opacity();
  group->addRightEdgeModification("fade", EdgeModification(own, FadeOutFunc()));
  ASSERT_TRUE(scene.project->execute(EdgeModCloneCmd::create(group)));
  EXPECT_TRUE(group->rightEdgeModifications("fade").empty());
  scene.project->undo();
  auto const restored = group->rightEdgeModifications("fade");
  ASSERT_EQ(restored.size(), 1U);
  // Compares parameter pointers, since the name alone cannot tell the group's opacity from the one
  // of the box within.
  EXPECT_EQ(restored[0].parameter(), own);
  // Removal looks for the modification by its parameter and throws if there is none, so this call
  // also confirms that the restored one sits on the group's own opacity.
  group->removeRightEdgeModification("fade", own);
}

TEST_F(EdgeModCloneCmdTest, AMediaWithoutEdgesIsOnlyCopied) {
  auto const plain = scene.placedBox(scene.overlays, 100, 20);
  auto const command = EdgeModCloneCmd::create(plain);
  std::string const before = scene.document();
  ASSERT_TRUE(scene.project->execute(command));
  // With no right edge to hand over, the original does not change, and the copy does not appear in
  // the document.
  EXPECT_EQ(scene.document(), before);
  ASSERT_NE(command->mediaClone(), nullptr);
  EXPECT_NE(command->mediaClone(), plain);
}

TEST_F(EdgeModCloneCmdTest, TheRightLengthGivenToTheCopyIsTheOneThatApplies) {
  // 20 and 30 on a media of 40: the right edge applies as 20.
  box->setLeftEdgeModificationLength("fade", SafeRational(20));
  box->setRightEdgeModificationLength("fade", SafeRational(30));
  auto const command = EdgeModCloneCmd::create(box);
  ASSERT_TRUE(scene.project->execute(command));
  // The copy has a left length of 0, so a right length of 30 would fit in its 40 and read as 30.
  // Reading 20 shows that the command passed on the length as it applied on the box, 40 - 20.
  EXPECT_EQ(command->mediaClone()->rightEdgeModificationLength("fade"), SafeRational(20));
  scene.project->undo();
  EXPECT_EQ(box->rightEdgeModificationLength("fade"), SafeRational(20));
}

TEST_F(EdgeModCloneCmdTest, CannotBeClonedAndACopiedHistoryKeepsAnEmptyEntryThatRefusesToRun) {
  auto const command = EdgeModCloneCmd::create(box);
  // A null clone is a valid answer here, so code that copies commands has to cope with it.
  EXPECT_EQ(command->clone(), nullptr);
  EXPECT_EQ(writeXml(*command), "<EdgeModCloneCmd id=\"1\"  />\n");
  ASSERT_TRUE(scene.project->execute(command));

  std::shared_ptr<InternalProject> const copy(scene.project->clone());
  std::shared_ptr<CommandHistory> const history = copy->commandHistory();
  // The copied history keeps a null entry in the command's place, so its undo count still matches
  // that of the source project.
  ASSERT_EQ(history->numUndoCommands(), scene.undoCount());
  EXPECT_EQ(history->undoCommands().back(), nullptr);
  std::string const written = writeXml(*history);
  EXPECT_EQ(written.find("EdgeModCloneCmd"), std::string::npos);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { copy->undo(); }),
            "attempting to use a null command");
  // The refused undo does not drop the null entry: the count is the same as before.
  EXPECT_EQ(history->numUndoCommands(), scene.undoCount());
}

TEST_F(EdgeModCloneCmdTest, RefusesWithoutAMedia) {
  scene.expectRefusal<OrvantaException>(EdgeModCloneCmd::create(nullptr),
                                        "attempting to use a null media");
}

}  // namespace
}  // namespace Orvanta
