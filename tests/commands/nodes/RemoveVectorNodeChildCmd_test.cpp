/*
 * Removes a child from a vector node and puts it back at its old position on undo. The fixture's
 * callout is placed in the project, so the document comparisons made by the scene cover the node
 * tree as well. Since a round trip leaves the removal executed, tests undo once more to reach the
 * full list. The command matches the child by identity, takes out its first entry and holds on to
 * the node while it is out of the tree.
 */
#include "orvanta/commands/nodes/VectorNodeChildCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/media/kinds/Callout.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeAttribute.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

// A callout on the scene's picture track, drawn from a root "g" holding a rectangle, an
// ellipse and a path, which only the root holds.
class RemoveVectorNodeChildCmdTest : public ::testing::Test {
 protected:
  RemoveVectorNodeChildCmdTest() {
    std::shared_ptr<Callout> const callout(Callout::create(Range<OrvTime>(0, 30), scene.project));
    for (char const* kind : {"rect", "ellipse", "path"}) {
      // Passing the root as parent lists the new node there at once; the "x" value is what a later
      // test looks for after a removal and its undo.
      VectorNode::create(scene.project, kind, root.get())->addValue<double>(scene.project, "x", 4);
    }
    callout->vectorNode()->setValue(refcount_ptr<VectorNode const>(root));
    scene.project->execute(AddMediaCmd::create(scene.pictures, callout, 10));
  }

  std::vector<std::string> kinds() const {
    std::vector<std::string> result;
    for (auto const& child : std::as_const(*root).children()) {
      result.push_back(child->kind());
    }
    return result;
  }
  // Returns a counted reference, so a caller that stores it keeps the node alive.
  refcount_ptr<VectorNode> child(int index) const { return root->children()[index]; }

  CommandScene scene;
  refcount_ptr<VectorNode> const root{VectorNode::create(scene.project, "g", std::string("shape"))};
};

TEST_F(RemoveVectorNodeChildCmdTest, TakesTheChildOutAndPutsItBackWhereItWasOnUndo) {
  // Each child, the first, one in the middle and the last, comes back at its own place, so the
  // document is the one before the removal.
  for (int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    scene.expectRoundTrip(RemoveVectorNodeChildCmd::create(root, child(index)));
    // Also refills the list, so that the next index again refers to all three children.
    scene.project->undo();
    EXPECT_EQ(kinds(), (std::vector<std::string>{"rect", "ellipse", "path"}));
  }
}

TEST_F(RemoveVectorNodeChildCmdTest, AChildListedTwiceLosesItsFirstEntryAndGetsItBack) {
  // Lists the rectangle a second time, giving it positions 0 and 3.
  root->addChild(child(0).get());
  ASSERT_EQ(kinds(), (std::vector<std::string>{"rect", "ellipse", "path", "rect"}));
  scene.expectRoundTrip(RemoveVectorNodeChildCmd::create(root, child(0)), [&] {
    EXPECT_EQ(kinds(), (std::vector<std::string>{"ellipse", "path", "rect"}));
  });
  scene.project->undo();
  // Reinsertion has to happen at position 0; appending would give ellipse, path, rect, rect.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"rect", "ellipse", "path", "rect"}));
}

TEST_F(RemoveVectorNodeChildCmdTest, KeepsTheRemovedChildAliveForItsUndo) {
  // Once removed, the path is held by the command in the undo list alone.
  ASSERT_TRUE(scene.project->execute(RemoveVectorNodeChildCmd::create(root, child(2))));
  scene.project->undo();
  ASSERT_EQ(kinds(), (std::vector<std::string>{"rect", "ellipse", "path"}));
  EXPECT_EQ(child(2)->parent(), root.get());
  // The parameter survives as well, so the node came back with its content.
  EXPECT_NE(child(2)->parameter<double>("x"), nullptr);
}

TEST_F(RemoveVectorNodeChildCmdTest, RefusesANodeThatIsNoChildAndChangesNothing) {
  // Has the same kind as a listed child, which shows that kind alone does not make a match.
  refcount_ptr<VectorNode> const stranger(VectorNode::create(scene.project, "rect", std::string()));
  scene.expectRefusal<std::runtime_error>(RemoveVectorNodeChildCmd::create(root, stranger),
                                          "VectorNode::removeChild: child doesn't exist");
  // Removing the same child twice: the second is refused.
  auto const removal = RemoveVectorNodeChildCmd::create(root, child(0));
  ASSERT_TRUE(scene.project->execute(removal));
  // The clone names the rectangle the first removal already took out.
  scene.expectRefusal<std::runtime_error>(std::shared_ptr<Command>(removal->clone()),
                                          "VectorNode::removeChild: child doesn't exist");
}

TEST_F(RemoveVectorNodeChildCmdTest, NamesNoNodeAndACloneRemovesTheSameChild) {
  auto const command = RemoveVectorNodeChildCmd::create(root, child(2));
  command->setName("remove");
  EXPECT_EQ(writeXml(*command), "<RemoveVectorNodeChildCmd id=\"1\"  />\n");
  EXPECT_EQ(command->description(), "");
  // The clone keeps the name, the root and the child, so it can be executed in place of the
  // command it was made from.
  std::shared_ptr<RemoveVectorNodeChildCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "remove");
  EXPECT_EQ(writeXml(*copy), "<RemoveVectorNodeChildCmd id=\"1\"  />\n");
  scene.expectRoundTrip(copy, [&] {
    EXPECT_EQ(kinds(), (std::vector<std::string>{"rect", "ellipse"}));
  });
}

}  // namespace
}  // namespace Orvanta
