#include "orvanta/vector/RecursiveVectorNodeSubject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/model/NotifyDelay.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/vector/RecursiveVectorNodeAttributeSubject.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeAttribute.h"
#include "support/project/FakeProject.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::UpdateCounter;
using Node = refcount_ptr<VectorNode>;

class RecursiveVectorNodeSubjectTest : public ::testing::Test {
 protected:
  // A root with two children, each of the three with one double parameter "x".
  Node tree() {
    Node const root(VectorNode::create(project, "g", std::string("root")));
    root->addValue<double>(project, "x", 0);
    for (char const* kind : {"first", "second"}) {
      VectorNode::create(project, kind, root.get())->addValue<double>(project, "x", 0);
    }
    return root;
  }

  // Sets a keyframe of `node`'s parameter "x" at a new time.
  void touch(VectorNode* node) {
    node->parameter<double>("x")->setKeyFrame(RationalTime(++time_), 1.0, RationalTime(0));
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();

 private:
  long long time_ = 0;
};

TEST_F(RecursiveVectorNodeSubjectTest, HearsEveryParameterOfTheTreeOnce) {
  Node const root = tree();
  std::unique_ptr<RecursiveVectorNodeSubject> const watcher(
      RecursiveVectorNodeSubject::create(root.get()));
  UpdateCounter notified;
  watcher->attach(&notified);

  touch(root.get());
  touch(root->children()[0].get());
  touch(root->children()[1].get());
  EXPECT_EQ(notified.count(), 3);

  // Within one delay the watcher's observers hear once.
  {
    NotifyDelay delay;
    touch(root.get());
    touch(root->children()[1].get());
  }
  EXPECT_EQ(notified.count(), 4);
  watcher->detach(&notified);
}

TEST_F(RecursiveVectorNodeSubjectTest, FollowsChildrenAndParametersAsTheyComeAndGo) {
  Node const root = tree();
  std::unique_ptr<RecursiveVectorNodeSubject> const watcher(
      RecursiveVectorNodeSubject::create(root.get()));
  UpdateCounter notified;
  watcher->attach(&notified);

  // A new child is heard once by its parent's report, and its parameters from then on.
  Node const added(VectorNode::create(project, "third", std::string()));
  added->addValue<double>(project, "x", 0);
  VectorNode* const grandchild = VectorNode::create(project, "fourth", added.get());
  grandchild->addValue<double>(project, "x", 0);
  root->children()[0]->addChild(added.get());
  EXPECT_EQ(notified.count(), 1);
  touch(added.get());
  touch(grandchild);
  EXPECT_EQ(notified.count(), 3);

  // A new parameter likewise.
  root->addValue<double>(project, "y", 0);
  EXPECT_EQ(notified.count(), 4);
  root->parameter<double>("y")->setKeyFrame(RationalTime(50), 2.0, RationalTime(0));
  EXPECT_EQ(notified.count(), 5);

  // A child taken out is no longer heard, nor is what lies below it.
  root->children()[0]->removeChild(added.get());
  EXPECT_EQ(notified.count(), 5);
  touch(added.get());
  touch(grandchild);
  VectorNode::create(project, "fifth", added.get());
  EXPECT_EQ(notified.count(), 5);
  watcher->detach(&notified);
}

TEST_F(RecursiveVectorNodeSubjectTest, LeavesNothingBehindInWhatOutlivesIt) {
  Node const root = tree();
  Node removed(VectorNode::create(project, "removed", root.get()));
  removed->addValue<double>(project, "x", 0);
  auto const replaced = root->parameter<double>("x");
  auto watcher =
      std::unique_ptr<RecursiveVectorNodeSubject>(RecursiveVectorNodeSubject::create(root.get()));
  UpdateCounter notified;
  watcher->attach(&notified);
  root->removeChild(removed.get());
  root->addParameter<double>(std::make_shared<LeftParameter<double>>(project, "x", nullptr));
  EXPECT_EQ(notified.count(), 1);

  // The tree, a removed child and a replaced parameter outlive the watcher: changing them
  // afterwards must reach no relay (a dead one would be read under the sanitizer).
  watcher.reset();
  touch(root->children()[0].get());
  touch(removed.get());
  replaced->setKeyFrame(RationalTime(90), 3.0, RationalTime(0));
  root->addChild(removed.get());
  EXPECT_EQ(notified.count(), 1);
}

// A node listed many times, in one list or in several, is watched once: below, the lowest nine
// nodes of a chain at the nesting limit are listed four times in the one above (4^9 paths from
// the root to the deepest node, as many as the bound on a tree's entries allows at four
// listings), and the watch is made, followed and let go of at once.
TEST_F(RecursiveVectorNodeSubjectTest, WatchesANodeListedManyTimesOnce) {
  constexpr int kListings = 4;
  constexpr int kListedLevels = 9;
  std::vector<Node> levels = {Node(VectorNode::create(project, "g", std::string()))};
  for (int level = 1; level < kMaxVectorNodeNesting; ++level) {
    levels.push_back(Node(VectorNode::create(project, "g", std::string())));
    levels.back()->addValue<double>(project, "x", 0);
    int const listings = level >= kMaxVectorNodeNesting - kListedLevels ? kListings : 1;
    for (int listing = 0; listing < listings; ++listing) {
      levels[level - 1]->addChild(levels[level].get());
    }
  }
  auto watcher = std::unique_ptr<RecursiveVectorNodeSubject>(
      RecursiveVectorNodeSubject::create(levels.front().get()));
  UpdateCounter notified;
  watcher->attach(&notified);
  Node const& deepest = levels.back();
  Node const& aboveDeepest = levels[kMaxVectorNodeNesting - 2];
  touch(deepest.get());
  EXPECT_EQ(notified.count(), 1);

  // A leaf listed twice is heard once per addition, then once per change.
  Node const leaf(VectorNode::create(project, "leaf", std::string()));
  leaf->addValue<double>(project, "x", 0);
  aboveDeepest->addChild(leaf.get());
  aboveDeepest->addChild(leaf.get());
  EXPECT_EQ(notified.count(), 3);
  touch(leaf.get());
  EXPECT_EQ(notified.count(), 4);

  // Out of its first list it is still listed, and heard; out of every list, it is not.
  aboveDeepest->removeChild(leaf.get());
  touch(leaf.get());
  EXPECT_EQ(notified.count(), 5);
  for (int listing = 0; listing < kListings; ++listing) {
    aboveDeepest->removeChild(deepest.get());
  }
  aboveDeepest->removeChild(leaf.get());
  touch(deepest.get());
  touch(leaf.get());
  EXPECT_EQ(notified.count(), 5);

  // Let go of, it leaves nothing in the tree (a dead relay would be read under the sanitizer).
  watcher->detach(&notified);
  watcher.reset();
  for (int level = 1; level < kMaxVectorNodeNesting; ++level) {
    touch(levels[level].get());
  }
}

class RecursiveVectorNodeAttributeSubjectTest : public RecursiveVectorNodeSubjectTest {
 protected:
  std::shared_ptr<VectorNodeAttribute> attribute =
      std::make_shared<VectorNodeAttribute>(nullptr, project);
};

TEST_F(RecursiveVectorNodeAttributeSubjectTest, HearsTheAttributeAndTheTreeInIt) {
  std::unique_ptr<RecursiveVectorNodeAttributeSubject> const watcher(
      RecursiveVectorNodeAttributeSubject::create(attribute));
  UpdateCounter notified;
  watcher->attach(&notified);

  Node const first = tree();
  attribute->setValue(refcount_ptr<VectorNode const>(first));
  EXPECT_EQ(notified.count(), 1);
  touch(first->children()[1].get());
  EXPECT_EQ(notified.count(), 2);

  // The same tree set again is heard once more; another tree replaces the first.
  attribute->setValue(refcount_ptr<VectorNode const>(first));
  EXPECT_EQ(notified.count(), 3);
  Node const second = tree();
  attribute->setValue(refcount_ptr<VectorNode const>(second));
  EXPECT_EQ(notified.count(), 4);
  touch(first.get());
  EXPECT_EQ(notified.count(), 4);
  touch(second.get());
  EXPECT_EQ(notified.count(), 5);

  // No tree: heard, and the tree taken out is no longer listened to.
  attribute->setValue(nullptr);
  EXPECT_EQ(notified.count(), 6);
  touch(second.get());
  EXPECT_EQ(notified.count(), 6);
  watcher->detach(&notified);
}

TEST_F(RecursiveVectorNodeAttributeSubjectTest, WatchesTheNewTreeWhenTheDelayEnds) {
  Node const first = tree();
  attribute->setValue(refcount_ptr<VectorNode const>(first));
  std::unique_ptr<RecursiveVectorNodeAttributeSubject> const watcher(
      RecursiveVectorNodeAttributeSubject::create(attribute));
  UpdateCounter notified;
  watcher->attach(&notified);

  // The tree is replaced within a delay, and both trees change after that: while the delay's
  // notifications are delivered, the watcher lets go of the first tree (whose change is still
  // to be delivered) and watches the second from then on.
  Node const second = tree();
  {
    NotifyDelay delay;
    attribute->setValue(refcount_ptr<VectorNode const>(second));
    touch(first.get());
    touch(second.get());
  }
  EXPECT_EQ(notified.count(), 1);
  touch(second->children()[0].get());
  EXPECT_EQ(notified.count(), 2);
  touch(first.get());
  EXPECT_EQ(notified.count(), 2);
  watcher->detach(&notified);
}

TEST_F(RecursiveVectorNodeAttributeSubjectTest, WithoutAnAttributeItHearsNothing) {
  std::unique_ptr<RecursiveVectorNodeAttributeSubject> const watcher(
      RecursiveVectorNodeAttributeSubject::create(nullptr));
  UpdateCounter notified;
  watcher->attach(&notified);
  attribute->setValue(refcount_ptr<VectorNode const>(tree()));
  EXPECT_EQ(notified.count(), 0);
  watcher->detach(&notified);
}

}  // namespace
}  // namespace Orvanta
