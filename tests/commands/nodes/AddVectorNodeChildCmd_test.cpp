#include "orvanta/commands/nodes/VectorNodeChildCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/history/Command.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/media/kinds/Callout.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeAttribute.h"
#include "orvanta/vector/VectorNodeTreeObserver.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/ScriptedCommand.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::ScriptedCommand;
using testing::writeXml;

// Hears which children are added.
class AddedChildren : public VectorNodeTreeObserver {
 public:
  void childAdded(VectorNode* parent, VectorNode* child) override {
    heard.emplace_back(parent, child);
  }
  void childRemoved(VectorNode*, VectorNode*) override {}
  void parameterAdded(VectorNode*, std::shared_ptr<ParameterInterface>) override {}

  std::vector<std::pair<VectorNode*, VectorNode*>> heard;
};

// A callout on the scene's picture track, drawn from a root "g" holding a rectangle and an
// ellipse; and a path, in no tree, to add.
class AddVectorNodeChildCmdTest : public ::testing::Test {
 protected:
  AddVectorNodeChildCmdTest() {
    std::shared_ptr<Callout> const callout(Callout::create(Range<OrvTime>(0, 30), scene.project));
    VectorNode::create(scene.project, "rect", root.get());
    VectorNode::create(scene.project, "ellipse", root.get());
    callout->vectorNode()->setValue(refcount_ptr<VectorNode const>(root));
    scene.project->execute(AddMediaCmd::create(scene.pictures, callout, 10));
    path->addValue<double>(scene.project, "x", 4);
  }

  std::vector<std::string> kinds() const {
    std::vector<std::string> result;
    for (auto const& child : std::as_const(*root).children()) {
      result.push_back(child->kind());
    }
    return result;
  }

  CommandScene scene;
  refcount_ptr<VectorNode> const root{VectorNode::create(scene.project, "g", std::string("shape"))};
  refcount_ptr<VectorNode> const path{VectorNode::create(scene.project, "path", std::string("p"))};
};

TEST_F(AddVectorNodeChildCmdTest, AppendsTheChildAndTakesItOutOnUndo) {
  AddedChildren observer;
  root->attachTreeObserver(&observer);
  scene.expectRoundTrip(AddVectorNodeChildCmd::create(root, path), [&] {
    EXPECT_EQ(kinds(), (std::vector<std::string>{"rect", "ellipse", "path"}));
    EXPECT_EQ(path->parent(), root.get());
    ASSERT_EQ(observer.heard.size(), 1U);
    EXPECT_EQ(observer.heard[0], std::make_pair(root.get(), path.get()));
  });
  root->detachTreeObserver(&observer);
  scene.project->undo();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"rect", "ellipse"}));
}

TEST_F(AddVectorNodeChildCmdTest, UndoTakesOutTheEntryItAddedOfAChildListedBefore) {
  refcount_ptr<VectorNode> const rect = root->children()[0];
  scene.expectRoundTrip(AddVectorNodeChildCmd::create(root, rect), [&] {
    EXPECT_EQ(kinds(), (std::vector<std::string>{"rect", "ellipse", "rect"}));
  });
  scene.project->undo();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"rect", "ellipse"}));
  EXPECT_EQ(root->children()[0], rect);
}

TEST_F(AddVectorNodeChildCmdTest, NamesNoNodeAndACloneAddsTheSameChild) {
  auto const command = AddVectorNodeChildCmd::create(root, path);
  command->setName("add");
  EXPECT_EQ(writeXml(*command), "<AddVectorNodeChildCmd id=\"1\"  />\n");
  EXPECT_EQ(command->description(), "");
  std::shared_ptr<AddVectorNodeChildCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "add");
  EXPECT_EQ(writeXml(*copy), "<AddVectorNodeChildCmd id=\"1\"  />\n");
  scene.expectRoundTrip(copy, [&] {
    EXPECT_EQ(kinds(), (std::vector<std::string>{"rect", "ellipse", "path"}));
  });
}

// Under the callout's root, a chain of nodes one shorter than the limit is added, and one at the
// limit refused, the document and the history as they were.
TEST_F(AddVectorNodeChildCmdTest, RefusesAChildThatWouldNestNodesPastTheLimit) {
  // `path` and `levels - 1` nodes below it, each the only child of the one above.
  auto const chainBelowPath = [&](int levels) {
    VectorNode* deepest = path.get();
    for (int level = 1; level < levels; ++level) {
      deepest = VectorNode::create(scene.project, "g", deepest);
    }
  };
  chainBelowPath(kMaxVectorNodeNesting);
  scene.expectRefusal<OrvantaException>(AddVectorNodeChildCmd::create(root, path),
                                        "vector nodes nested too deeply");
  path->removeChild(path->children()[0].get());
  chainBelowPath(kMaxVectorNodeNesting - 1);
  scene.expectRoundTrip(AddVectorNodeChildCmd::create(root, path));
}

// A fan of 19 levels, each listing the one below twice, expands to 524,287 entries; listed once
// by `top` it fits, listed a second time it would make the tree of `top` expand to 1,048,575.
// Every command route refuses that, the document and the history as they were. The counts
// follow undo and redo: a level trimmed by a removal makes room, the removal's undo takes it.
TEST_F(AddVectorNodeChildCmdTest, RefusesAChildThatWouldExpandATreePastTheBound) {
  std::vector<refcount_ptr<VectorNode>> fan = {
      refcount_ptr<VectorNode>(VectorNode::create(scene.project, "g", std::string()))};
  for (int level = 1; level < 19; ++level) {
    fan.emplace_back(VectorNode::create(scene.project, "g", std::string()));
    fan[level]->addChild(fan[level - 1].get());
    fan[level]->addChild(fan[level - 1].get());
  }
  refcount_ptr<VectorNode> const top(VectorNode::create(scene.project, "g", std::string("top")));
  top->addChild(fan[18].get());

  struct Route {
    char const* what;
    std::shared_ptr<Command> command;
  };
  std::vector<Route> const routes = {
      {"the command", AddVectorNodeChildCmd::create(top, fan[18])},
      {"a host's command adding through the handler",
       ScriptedCommand::create([&](CommandHandler* handler) {
         ProjectWriter::Claim const writer;  // Run as a command: under the write lock.
         handler->addVectorNodeChild(top, fan[18]);
         return true;
       })},
      {"a host's command putting back through the handler",
       ScriptedCommand::create([&](CommandHandler* handler) {
         ProjectWriter::Claim const writer;  // Run as a command: under the write lock.
         handler->restoreVectorNodeChild(top, fan[18], 0);
         return true;
       })},
  };
  for (Route const& route : routes) {
    SCOPED_TRACE(route.what);
    scene.expectRefusal<OrvantaException>(route.command, "vector node tree too large");
    EXPECT_EQ(top->children().size(), 1U);
  }

  auto const trim = RemoveVectorNodeChildCmd::create(fan[18], fan[17]);
  ASSERT_TRUE(scene.project->execute(trim));
  scene.expectRoundTrip(AddVectorNodeChildCmd::create(top, fan[18]));
  scene.project->undo();
  scene.project->undo();
  scene.expectRefusal<OrvantaException>(AddVectorNodeChildCmd::create(top, fan[18]),
                                        "vector node tree too large");
  scene.project->redo();
  scene.expectRoundTrip(AddVectorNodeChildCmd::create(top, fan[18]));
}

TEST_F(AddVectorNodeChildCmdTest, AnUndoAfterTheChildLeftIsRefusedAndChangesNothing) {
  ASSERT_TRUE(scene.project->execute(AddVectorNodeChildCmd::create(root, path)));
  root->removeChild(path.get());
  std::string const before = scene.document();
  std::size_t const undoable = scene.undoCount();
  EXPECT_EQ(testing::exactRefusal<std::runtime_error>([&] { scene.project->undo(); }),
            "VectorNode::removeChild: child doesn't exist");
  EXPECT_EQ(scene.document(), before);
  EXPECT_EQ(scene.undoCount(), undoable);
}

}  // namespace
}  // namespace Orvanta
