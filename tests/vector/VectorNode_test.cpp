#include "orvanta/vector/VectorNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/Observer.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/vector/VectorNodeFactory.h"
#include "orvanta/vector/VectorNodeTreeObserver.h"
#include "support/commands/ExactRefusal.h"
#include "support/parameters/FakeParametric.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/CallSite.h"
#include "support/threads/UpdateCounter.h"
#include "support/vector/TreesHoldingTheirs.h"

namespace Orvanta {
namespace {

using testing::CallSite;
using testing::exactRefusal;
using testing::FakeParametric;
using testing::FakeProject;
using testing::TreesHoldingTheirs;
using testing::UpdateCounter;
using testing::writeXml;
using Node = refcount_ptr<VectorNode>;

// One log of what a node's observers and tree observers hear, in order.
using Log = std::vector<std::string>;

// Logs "<name> notified" for each update.
class LoggingObserver : public Observer {
 public:
  LoggingObserver(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void observerUpdate() override { log_.push_back(name_ + " notified"); }

 private:
  Log& log_;
  std::string name_;
};

// Logs each report as "<name> <event> <node kind> <child kind or parameter name>".
class LoggingTreeObserver : public VectorNodeTreeObserver {
 public:
  LoggingTreeObserver(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void childAdded(VectorNode* parent, VectorNode* child) override {
    log_.push_back(name_ + " childAdded " + parent->kind() + " " + child->kind());
  }
  void childRemoved(VectorNode* parent, VectorNode* child) override {
    log_.push_back(name_ + " childRemoved " + parent->kind() + " " + child->kind());
  }
  void parameterAdded(VectorNode* node, std::shared_ptr<ParameterInterface> parameter) override {
    log_.push_back(name_ + " parameterAdded " + node->kind() + " " + parameter->name());
  }

 private:
  Log& log_;
  std::string name_;
};

class VectorNodeTest : public ::testing::Test {
 protected:
  Node node(std::string const& kind, std::string const& name = {}) {
    return Node(VectorNode::create(project, kind, name));
  }
  // The kinds of `parent`'s children, in order.
  static std::vector<std::string> kinds(Node const& parent) {
    std::vector<std::string> result;
    for (auto const& child : std::as_const(*parent).children()) {
      result.push_back(child->kind());
    }
    return result;
  }
  // A chain at the nesting limit, from its root down, each node of kind "g": the lowest
  // `kListedLevels` nodes listed `kListings` times in the one above, the others once. That makes
  // 4^9 paths from the root to the deepest node, as many as the bound on a tree's entries
  // allows at four listings (the root's tree expands to 349,547 entries).
  static constexpr int kListings = 4;
  static constexpr int kListedLevels = 9;
  static int listingsAt(int level) {
    return level >= kMaxVectorNodeNesting - kListedLevels ? kListings : 1;
  }
  std::vector<Node> listedManyTimes() {
    std::vector<Node> levels = {node("g")};
    for (int level = 1; level < kMaxVectorNodeNesting; ++level) {
      levels.push_back(node("g"));
      for (int listing = 0; listing < listingsAt(level); ++listing) {
        levels[level - 1]->addChild(levels[level].get());
      }
    }
    return levels;
  }

  // `levels` nodes of kind "g" from the bottom up, each listing the one below it twice: the
  // tree of the node at index i expands to 2^(i+1) - 1 entries.
  std::vector<Node> listedTwice(int levels) {
    std::vector<Node> fan = {node("g")};
    for (int level = 1; level < levels; ++level) {
      fan.push_back(node("g"));
      fan[level]->addChild(fan[level - 1].get());
      fan[level]->addChild(fan[level - 1].get());
    }
    return fan;
  }
  // A root of kind "fill" whose tree expands to exactly `entries` entries (at least one): it
  // lists, largest first, the levels of a new `listedTwice(19)` whose entries make up the rest.
  Node expandingTo(std::int64_t entries) {
    std::vector<Node> const fan = listedTwice(19);
    Node root = node("fill");
    std::int64_t rest = entries - 1;
    for (int level = 18; rest > 0;) {
      std::int64_t const size = (std::int64_t{2} << level) - 1;
      if (size <= rest) {
        root->addChild(fan[level].get());
        rest -= size;
      } else {
        --level;
      }
    }
    return root;
  }
  // The entries the tree of `node` expands to, counted from the lists, each node once.
  static std::int64_t entriesOf(VectorNode const* node,
                                std::map<VectorNode const*, std::int64_t>& counted) {
    if (auto const known = counted.find(node); known != counted.end()) {
      return known->second;
    }
    std::int64_t entries = 1;
    for (auto const& child : node->children()) {
      entries += entriesOf(child.get(), counted);
    }
    counted.emplace(node, entries);
    return entries;
  }
  static std::int64_t entriesOf(Node const& node) {
    std::map<VectorNode const*, std::int64_t> counted;
    return entriesOf(node.get(), counted);
  }
  // Checks that the root `top` has room for exactly what its tree lacks of the bound: it takes
  // a tree of that many entries, then refuses a leaf. The tree is taken out again.
  void expectRoomLeft(Node const& top, CallSite where = CallSite::current()) {
    ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "room left");
    std::int64_t const room = kMaxVectorNodeTreeSize - entriesOf(top);
    ASSERT_GT(room, 0);
    Node const filling = expandingTo(room);
    ASSERT_NO_THROW(top->addChild(filling.get()));
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { top->addChild(node("leaf").get()); }),
              "vector node tree too large");
    top->removeLastChild(filling.get());
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(VectorNodeTest, AChildMadeUnderAParentIsListedOnceAndReportedInOrder) {
  Node const parent = node("g");
  Log log;
  LoggingObserver observer(log, "observer");
  LoggingTreeObserver first(log, "first");
  LoggingTreeObserver second(log, "second");
  parent->attachWithoutNotifyDelay(&observer);
  parent->attachTreeObserver(&first);
  parent->attachTreeObserver(&second);

  VectorNode* const child = VectorNode::create(project, "rect", parent.get());

  EXPECT_EQ(log, (Log{"observer notified", "first childAdded g rect", "second childAdded g rect"}));
  EXPECT_EQ(parent->children().size(), 1U);
  EXPECT_EQ(parent->children()[0].get(), child);
  EXPECT_EQ(child->parent(), parent.get());
  EXPECT_EQ(std::as_const(*child).parent(), parent.get());
  EXPECT_EQ(child->refCount(), 1);
  EXPECT_EQ(child->name(), "");
  EXPECT_TRUE(parent->hasTreeObserver(&first));
  EXPECT_FALSE(child->hasTreeObserver(&first));
  parent->detachTreeObserver(&first);
  EXPECT_FALSE(parent->hasTreeObserver(&first));
  EXPECT_TRUE(parent->hasTreeObserver(&second));
  parent->detachTreeObserver(&second);
  parent->detach(&observer);
}

TEST_F(VectorNodeTest, ChildrenAreAddedRemovedAndReorderedWithTheirReports) {
  Node const parent = node("g");
  Node const a = node("a");
  Node const b = node("b");
  Node const c = node("c");
  Log log;
  LoggingObserver observer(log, "observer");
  LoggingTreeObserver watcher(log, "watcher");
  parent->attachWithoutNotifyDelay(&observer);
  parent->attachTreeObserver(&watcher);

  parent->addChild(a.get());
  parent->addChild(b.get());
  parent->addChild(c.get());
  EXPECT_EQ(kinds(parent), (std::vector<std::string>{"a", "b", "c"}));

  // Taking b out and putting it back moves it to the end; the removal reports no change.
  log.clear();
  EXPECT_EQ(parent->removeChild(b.get()), b.get());
  EXPECT_EQ(log, (Log{"watcher childRemoved g b"}));
  EXPECT_EQ(b->parent(), parent.get());
  EXPECT_EQ(b->refCount(), 1);
  parent->addChild(b.get());
  EXPECT_EQ(kinds(parent), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(log, (Log{"watcher childRemoved g b", "observer notified", "watcher childAdded g b"}));

  // A child listed twice loses its first entry, and is reported removed only with its last.
  log.clear();
  parent->addChild(a.get());
  EXPECT_EQ(kinds(parent), (std::vector<std::string>{"a", "c", "b", "a"}));
  parent->removeChild(a.get());
  EXPECT_EQ(kinds(parent), (std::vector<std::string>{"c", "b", "a"}));
  parent->removeChild(a.get());
  EXPECT_EQ(kinds(parent), (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(log, (Log{"observer notified", "watcher childAdded g a", "watcher childRemoved g a"}));

  // A node that is not a child is refused, and nothing changes.
  log.clear();
  EXPECT_EQ(exactRefusal<std::runtime_error>([&] { parent->removeChild(a.get()); }),
            "VectorNode::removeChild: child doesn't exist");
  EXPECT_EQ(kinds(parent), (std::vector<std::string>{"c", "b"}));
  EXPECT_TRUE(log.empty());
  parent->detachTreeObserver(&watcher);
  parent->detach(&observer);
}

TEST_F(VectorNodeTest, AChildIsPutAtAnIndexAndItsLastEntryTakenOut) {
  Node const parent = node("g");
  Node const a = node("a");
  Node const b = node("b");
  Log log;
  LoggingObserver observer(log, "observer");
  LoggingTreeObserver watcher(log, "watcher");
  parent->attachWithoutNotifyDelay(&observer);
  parent->attachTreeObserver(&watcher);

  // Put in front, between and at the end, each reported as an addition is.
  parent->insertChild(a.get(), 0);
  parent->insertChild(b.get(), 0);
  parent->insertChild(a.get(), 1);
  parent->insertChild(b.get(), 3);
  EXPECT_EQ(kinds(parent), (std::vector<std::string>{"b", "a", "a", "b"}));
  EXPECT_EQ(a->parent(), parent.get());
  EXPECT_EQ(a->refCount(), 3);
  EXPECT_EQ(log, (Log{"observer notified", "watcher childAdded g a", "observer notified",
                      "watcher childAdded g b", "observer notified", "watcher childAdded g a",
                      "observer notified", "watcher childAdded g b"}));
  VectorNode const& reader = *parent;
  EXPECT_EQ(reader.childIndex(a.get()), 1U);
  EXPECT_EQ(reader.childIndex(b.get()), 0U);
  EXPECT_EQ(reader.childIndex(parent.get()), 4U) << "not listed: the number of children";

  // The last entry goes, the earlier ones keep their places; the child is reported removed only
  // with its last entry, and keeps naming the parent.
  log.clear();
  EXPECT_EQ(parent->removeLastChild(b.get()), b.get());
  EXPECT_EQ(parent->removeLastChild(a.get()), a.get());
  EXPECT_EQ(kinds(parent), (std::vector<std::string>{"b", "a"}));
  parent->removeLastChild(a.get());
  EXPECT_EQ(kinds(parent), (std::vector<std::string>{"b"}));
  EXPECT_EQ(a->parent(), parent.get());
  EXPECT_EQ(log, (Log{"watcher childRemoved g a"}));

  // Refused, changing nothing: past the end, under itself, none, a node that is no child.
  log.clear();
  EXPECT_EQ(exactRefusal<IndexException>([&] { parent->insertChild(a.get(), 2); }),
            "Invalid index:2");
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { parent->insertChild(parent.get(), 0); }),
            "VectorNode::addChild: a node cannot be its own descendant");
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { parent->insertChild(nullptr, 0); }),
            "VectorNode::addChild: null child");
  EXPECT_EQ(exactRefusal<std::runtime_error>([&] { parent->removeLastChild(a.get()); }),
            "VectorNode::removeChild: child doesn't exist");
  EXPECT_EQ(kinds(parent), (std::vector<std::string>{"b"}));
  EXPECT_TRUE(log.empty());
  parent->detachTreeObserver(&watcher);
  parent->detach(&observer);
}

TEST_F(VectorNodeTest, ParametersAreAddedByNameWithTheirReports) {
  Node const shape = node("rect");
  Log log;
  LoggingObserver observer(log, "observer");
  LoggingTreeObserver watcher(log, "watcher");
  shape->attachWithoutNotifyDelay(&observer);
  shape->attachTreeObserver(&watcher);

  shape->addValue<double>(project, "x", 1.5);
  shape->addValue<int>(project, "rx", 4);
  shape->addValue<std::string>(project, "x", "left");
  EXPECT_EQ(log, (Log{"observer notified", "watcher parameterAdded rect x", "observer notified",
                      "watcher parameterAdded rect rx", "observer notified",
                      "watcher parameterAdded rect x"}));
  EXPECT_EQ(shape->numParameters(), 3);
  EXPECT_EQ(shape->parameter<double>("x")->valueAtTime(RationalTime(7)), 1.5);
  EXPECT_EQ(shape->parameter<double>("rx")->valueAtTime(RationalTime(0)), 4.0);
  EXPECT_EQ(shape->parameter<std::string>("x")->valueAtTime(RationalTime(0)), "left");
  EXPECT_EQ(shape->parameter<double>("missing"), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<InterpolatingParam<double>>(shape->parameter<double>("x")),
            nullptr);
  EXPECT_NE(
      std::dynamic_pointer_cast<LeftParameter<std::string>>(shape->parameter<std::string>("x")),
      nullptr);

  // Text parameters first, then double ones, each by name.
  std::vector<std::string> names;
  for (auto const& parameter : std::as_const(*shape).parameters()) {
    names.push_back(parameter->name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"x", "rx", "x"}));
  auto const listed = shape->parameterVector();
  ASSERT_EQ(listed->size(), 3U);
  EXPECT_EQ((*listed)[0], shape->parameter<std::string>("x"));
  EXPECT_EQ((*listed)[1], shape->parameter<double>("rx"));

  // A parameter of a name already there replaces it.
  auto const replacement = std::make_shared<LeftParameter<double>>(project, "x", nullptr);
  replacement->setKeyFrame(RationalTime(0), 9.0, RationalTime(0));
  shape->addParameter<double>(replacement);
  EXPECT_EQ(shape->numParameters(), 3);
  EXPECT_EQ(shape->parameter<double>("x"), replacement);
  EXPECT_EQ(log.back(), "watcher parameterAdded rect x");
  shape->detachTreeObserver(&watcher);
  shape->detach(&observer);
}

TEST_F(VectorNodeTest, ARefusedValueAddsNothingAndReportsNothing) {
  Node const shape = node("rect");
  UpdateCounter notified;
  shape->attachWithoutNotifyDelay(&notified);
  EXPECT_THROW(shape->addValue<double>(project, "x", std::numeric_limits<double>::quiet_NaN()),
               OrvantaException);
  EXPECT_EQ(shape->numParameters(), 0);
  EXPECT_EQ(notified.count(), 0);
  shape->detach(&notified);
}

TEST_F(VectorNodeTest, RefusesACycleAndANullChildLeavingTheTreeAsItWas) {
  // a holds b, which holds c.
  Node const a = node("a");
  Node const b = node("b");
  Node const c = node("c");
  a->addChild(b.get());
  b->addChild(c.get());
  std::string const before = writeXml(*a);
  UpdateCounter notified;
  Log log;
  LoggingTreeObserver watcher(log, "watcher");
  for (Node const& each : {a, b, c}) {
    each->attachWithoutNotifyDelay(&notified);
    each->attachTreeObserver(&watcher);
  }

  for (auto const& edge : {std::pair{c, a}, std::pair{c, b}, std::pair{b, b}}) {
    SCOPED_TRACE(edge.first->kind() + " <- " + edge.second->kind());
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { edge.first->addChild(edge.second.get()); }),
              "VectorNode::addChild: a node cannot be its own descendant");
  }
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { b->addChild(nullptr); }),
            "VectorNode::addChild: null child");

  EXPECT_EQ(writeXml(*a), before);
  EXPECT_EQ(a->refCount(), 1);
  EXPECT_EQ(b->refCount(), 2);
  EXPECT_EQ(c->refCount(), 2);
  EXPECT_EQ(b->parent(), a.get());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(notified.count(), 0);
  EXPECT_TRUE(log.empty());

  // A node may still sit under two parents, or twice under one.
  Node const other = node("other");
  other->addChild(c.get());
  other->addChild(c.get());
  EXPECT_EQ(c->parent(), other.get());
  for (Node const& each : {a, b, c}) {
    each->detach(&notified);
    each->detachTreeObserver(&watcher);
  }
}

// Nothing of another project, or of none, comes into a tree, at any depth: every route that adds
// a child or a parameter refuses it, and the tree and its observers are left as they were. Nodes
// listed several times stay allowed.
TEST_F(VectorNodeTest, RefusesAnotherProjectsNodesAndParametersAtAnyDepth) {
  auto const elsewhere = std::make_shared<FakeProject>();
  Node const root = node("g");
  VectorNode::create(project, "rect", root.get());
  root->addValue<double>(project, "x", 1);
  Node const theirs(VectorNode::create(elsewhere, "ellipse", std::string()));
  Node const unbound(VectorNode::create(std::weak_ptr<ThreadSafe const>(), "line", std::string()));
  // Ours, holding one of theirs two levels down; and ours whose grandchild holds a parameter of
  // theirs (moved there once it was held).
  TreesHoldingTheirs const planted(project, elsewhere);
  refcount_ptr<VectorNode> const& holdingTheirNode = planted.holdingTheirNode;
  refcount_ptr<VectorNode> const& holdingTheirParameter = planted.holdingTheirParameter;
  auto const theirNumber = std::make_shared<InterpolatingParam<double>>(elsewhere, "y", nullptr);
  auto const theirText = std::make_shared<LeftParameter<std::string>>(elsewhere, "label", nullptr);

  constexpr char kChild[] = "vector node child doesn't belong to project";
  constexpr char kParameter[] = "parameter doesn't belong to project";
  struct Case {
    char const* what;
    std::function<void()> add;
    char const* message;
  };
  Case const cases[] = {
      {"their node added", [&] { root->addChild(theirs.get()); }, kChild},
      {"their node put at an index", [&] { root->insertChild(theirs.get(), 0); }, kChild},
      {"a node of no project", [&] { root->addChild(unbound.get()); }, kChild},
      {"a node of theirs made under ours",
       [&] { VectorNode::create(elsewhere, "rect", root.get()); }, kChild},
      {"ours holding their node below", [&] { root->addChild(holdingTheirNode.get()); }, kChild},
      {"ours holding their parameter below",
       [&] { root->insertChild(holdingTheirParameter.get(), 1); }, kChild},
      {"a copy of ours holding their node", [&] { Node(holdingTheirNode->clone()); }, kChild},
      {"their number", [&] { root->addParameter<double>(theirNumber); }, kParameter},
      {"their text", [&] { root->addParameter<std::string>(theirText); }, kParameter},
      {"a value made for them", [&] { root->addValue<double>(elsewhere, "x", 2); }, kParameter},
  };
  std::string const before = writeXml(*root);
  Log log;
  LoggingObserver observer(log, "observer");
  LoggingTreeObserver watcher(log, "watcher");
  root->attachWithoutNotifyDelay(&observer);
  root->attachTreeObserver(&watcher);
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(exactRefusal<OrvantaException>(c.add), c.message);
    EXPECT_EQ(writeXml(*root), before);
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(theirs->refCount(), 1);
  EXPECT_EQ(theirs->parent(), nullptr);
  EXPECT_EQ(holdingTheirNode->parent(), nullptr);

  // Ours, listed twice under a node of ours, comes in.
  Node const twice = node("g");
  Node const listed = node("rect");
  twice->addChild(listed.get());
  twice->addChild(listed.get());
  root->addChild(twice.get());
  EXPECT_EQ(std::as_const(*twice).children().size(), 2U);
  root->detach(&observer);
  root->detachTreeObserver(&watcher);
}

// A chain of nodes holds at most `kMaxVectorNodeNesting`, counted through every list that holds
// a node: a child that would make one longer is refused, built from the top or from the bottom,
// and the tree is left as it was. At the limit, the tree is written and let go of.
TEST_F(VectorNodeTest, RefusesNodesNestedPastTheLimit) {
  // A chain of `levels` nodes, each the only child of the one above: its root and its deepest.
  auto const chain = [&](int levels) {
    std::pair<Node, Node> ends(node("g"), Node());
    ends.second = ends.first;
    for (int level = 1; level < levels; ++level) {
      ends.second = Node(VectorNode::create(project, "g", ends.second.get()));
    }
    return ends;
  };
  auto const [root, deepest] = chain(kMaxVectorNodeNesting);
  std::string const full = writeXml(*root);
  // `shared` ends a chain at the limit, and is listed last by a root of its own as well.
  auto const [upper, above] = chain(kMaxVectorNodeNesting - 1);
  Node const shared = node("shared");
  above->addChild(shared.get());
  Node const other = node("other");
  other->addChild(shared.get());
  ASSERT_EQ(shared->parent(), other.get());

  struct Case {
    char const* what;
    Node parent;
    Node child;
  };
  std::vector<Case> const cases = {
      {"a leaf below the deepest", deepest, node("leaf")},
      {"the chain below a new root", node("top"), root},
      {"a leaf below a node its parent link does not lead up from", shared, node("leaf")},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t const count = c.parent->children().size();
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { c.parent->addChild(c.child.get()); }),
              "vector nodes nested too deeply");
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { c.parent->insertChild(c.child.get(), 0); }),
              "vector nodes nested too deeply");
    EXPECT_EQ(c.parent->children().size(), count);
  }
  EXPECT_EQ(writeXml(*root), full);
  EXPECT_EQ(shared->parent(), other.get());

  // Out of the long chain, `shared` takes a child.
  above->removeChild(shared.get());
  shared->addChild(node("leaf").get());
  EXPECT_EQ(shared->children().size(), 1u);
}

// The limit is checked through a node listed many times, in one list or in several: below, the
// lowest nodes are listed four times in the one above, so a chain at the limit has 4^9 paths from
// its root to its deepest node, yet every check visits each node once and answers at once.
TEST_F(VectorNodeTest, ChecksTheLimitThroughNodesListedManyTimes) {
  std::vector<Node> const levels = listedManyTimes();
  Node const& root = levels.front();
  Node const& deepest = levels.back();
  std::string const full = writeXml(*deepest);
  // A second parent above the deepest node, one level short of the limit.
  Node const other = node("other");
  other->addChild(deepest.get());

  struct Case {
    char const* what;
    Node parent;
    Node child;
    char const* refusal;
  };
  std::vector<Case> const cases = {
      {"a leaf below the deepest", deepest, node("leaf"), "vector nodes nested too deeply"},
      {"the chain below a new root", node("top"), root, "vector nodes nested too deeply"},
      {"the root below the deepest", deepest, root,
       "VectorNode::addChild: a node cannot be its own descendant"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { c.parent->addChild(c.child.get()); }),
              c.refusal);
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { c.parent->insertChild(c.child.get(), 0); }),
              c.refusal);
  }
  EXPECT_TRUE(deepest->children().empty());
  EXPECT_EQ(writeXml(*deepest), full);

  // Below the level above the deepest, a leaf fits; without the deepest, so does a new root, and
  // then nothing more below that level.
  Node const& aboveDeepest = levels[kMaxVectorNodeNesting - 2];
  Node const leaf = node("leaf");
  aboveDeepest->addChild(leaf.get());
  EXPECT_EQ(leaf->parent(), aboveDeepest.get());
  aboveDeepest->removeChild(leaf.get());
  for (int listing = 0; listing < kListings; ++listing) {
    aboveDeepest->removeChild(deepest.get());
  }
  Node const top = node("top");
  top->addChild(root.get());
  EXPECT_EQ(root->parent(), top.get());
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { aboveDeepest->addChild(leaf.get()); }),
            "vector nodes nested too deeply");
}

// Moving a tree to another project binds each node once, however often it is listed.
TEST_F(VectorNodeTest, MovesATreeOfNodesListedManyTimesToAnotherProject) {
  std::vector<Node> const levels = listedManyTimes();
  for (int level = 1; level < kMaxVectorNodeNesting; ++level) {
    levels[level]->addValue<double>(project, "x", level);
  }
  auto other = std::make_shared<FakeProject>();
  levels.front()->switchThreadsafe(other);
  project.reset();
  for (int level = 1; level < kMaxVectorNodeNesting; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(levels[level]->kind(), "g");
    EXPECT_EQ(levels[level]->parameter<double>("x")->valueAtTime(RationalTime(0)), level);
    EXPECT_EQ(std::as_const(*levels[level - 1]).children().size(),
              static_cast<std::size_t>(listingsAt(level)));
  }
}

// A node listed twice at each level doubles the entries at each level: 19 levels expand to
// 524,287 entries and fit, listed a second time by the node above them they would expand to
// 1,048,575. A leaf below them counts once along every chain from the top down to it: 2^18
// chains reach the foot, 2^17 the level above it. Every way a node takes a child refuses what
// would make a tree pass the bound, reporting nothing and changing nothing.
TEST_F(VectorNodeTest, RefusesAChildThatWouldExpandATreePastTheBound) {
  std::vector<Node> const fan = listedTwice(19);
  Node const top = node("top");
  top->addChild(fan[18].get());
  fan[0]->addChild(node("leaf").get());
  ASSERT_EQ(entriesOf(top), 524'288 + 262'144);
  Log log;
  LoggingObserver observer(log, "observer");
  LoggingTreeObserver watcher(log, "watcher");
  for (Node const& each : {top, fan[10], fan[0]}) {
    each->attachWithoutNotifyDelay(&observer);
    each->attachTreeObserver(&watcher);
  }

  Node const leaf = node("leaf");
  struct Case {
    char const* what;
    Node parent;
    std::function<void()> add;
  };
  std::vector<Case> const cases = {
      {"the fan listed again by the top", top, [&] { top->addChild(fan[18].get()); }},
      {"the fan put in front of itself", top, [&] { top->insertChild(fan[18].get(), 0); }},
      {"a level listed again in the middle", fan[10], [&] { fan[10]->addChild(fan[9].get()); }},
      {"a leaf at the foot", fan[0], [&] { fan[0]->addChild(leaf.get()); }},
      {"a leaf made at the foot", fan[0],
       [&] { VectorNode::create(project, "leaf", fan[0].get()); }},
      {"a rectangle the factory makes at the foot", fan[0],
       [&] { VectorNodeFactory::createRect(project, 0, 0, 4, 4, 0, 0, fan[0].get()); }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t const count = c.parent->children().size();
    EXPECT_EQ(exactRefusal<OrvantaException>(c.add), "vector node tree too large");
    EXPECT_EQ(c.parent->children().size(), count);
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(leaf->refCount(), 1);
  EXPECT_EQ(leaf->parent(), nullptr);

  // Nothing refused was counted: a level up, the leaf fits, and the room left is exact.
  fan[1]->addChild(leaf.get());
  expectRoomLeft(top);
  for (Node const& each : {top, fan[10], fan[0]}) {
    each->detach(&observer);
    each->detachTreeObserver(&watcher);
  }
}

// The bound is decided by the entries counted, never by walking them: a tree of exactly the
// bound, made of 20 nodes, is taken whole, and takes no entry more anywhere in it, nor goes
// below a root. One entry out, it has room for that entry.
TEST_F(VectorNodeTest, TakesATreeUpToTheBoundAndNotOneEntryMore) {
  Node const full = expandingTo(kMaxVectorNodeTreeSize);
  ASSERT_EQ(entriesOf(full), kMaxVectorNodeTreeSize);
  Node const last = full->children().back();
  for (Node const& parent : {full, last, node("top")}) {
    SCOPED_TRACE(parent->kind());
    Node const child = parent == full || parent == last ? node("leaf") : full;
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { parent->addChild(child.get()); }),
              "vector node tree too large");
  }
  full->removeLastChild(last.get());
  expectRoomLeft(full);
}

// Each node keeps what its tree expands to through every change of the lists below it: a tree
// grown, trimmed the ways the undo of each edit trims it, grown again, left by a parent that
// died, and copied leaves exactly the room its entries leave.
TEST_F(VectorNodeTest, KeepsTheEntriesOfEachTreeThroughRemovalsAndCopies) {
  std::vector<Node> const fan = listedTwice(12);
  Node const top = node("top");
  top->addChild(fan[11].get());
  top->addChild(fan[11].get());
  Node const leaf = node("leaf");
  fan[0]->addChild(leaf.get());
  fan[5]->addChild(fan[2].get());
  expectRoomLeft(top);

  // Trimmed: first and last entries taken out, at the top, in the middle and at the foot.
  top->removeChild(fan[11].get());
  fan[6]->removeLastChild(fan[5].get());
  fan[0]->removeChild(leaf.get());
  fan[5]->removeLastChild(fan[2].get());
  expectRoomLeft(top);

  // Grown again: entries put back at their places, and nodes under a second parent.
  fan[6]->insertChild(fan[5].get(), 1);
  fan[0]->insertChild(leaf.get(), 0);
  Node const other = node("other");
  other->addChild(fan[3].get());
  top->addChild(other.get());
  fan[3]->addChild(leaf.get());
  expectRoomLeft(top);

  // A parent that dies leaves the counts below it as they were, and is no longer walked.
  node("gone")->addChild(fan[4].get());
  fan[4]->addChild(node("leaf").get());
  expectRoomLeft(top);

  Node const copy(top->clone());
  expectRoomLeft(copy);
}

TEST_F(VectorNodeTest, AChildOutlivingItsParentNoLongerNamesIt) {
  Node child = node("child");
  Node removed = node("removed");
  Node moved = node("moved");
  Node parent = node("parent");
  Node elsewhere = node("elsewhere");
  child->addValue<double>(project, "x", 3);
  parent->addChild(child.get());
  parent->addChild(removed.get());
  parent->addChild(moved.get());
  parent->removeChild(removed.get());
  EXPECT_EQ(removed->parent(), parent.get());
  parent->removeChild(moved.get());
  elsewhere->addChild(moved.get());

  parent.reset();
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(removed->parent(), nullptr);
  EXPECT_EQ(moved->parent(), elsewhere.get());
  EXPECT_EQ(child->toParameterTime(SafeRational(5)), RationalTime(5));

  // A removed child that dies first leaves its former parent nothing to clear.
  Node const keeper = node("keeper");
  keeper->addChild(removed.get());
  keeper->removeChild(removed.get());
  removed.reset();
  EXPECT_TRUE(std::as_const(*keeper).children().empty());
}

TEST_F(VectorNodeTest, ConvertsTimeThroughItsMediaElseItsParentElseUnchanged) {
  Node const root = node("g");
  VectorNode* const child = VectorNode::create(project, "rect", root.get());
  EXPECT_EQ(child->toParameterTime(SafeRational(7, 2)), RationalTime(7, 2));
  EXPECT_EQ(child->fromParameterTime(RationalTime(3)), SafeRational(3));
  EXPECT_EQ(child->fromGlobalToParametricTime(SafeRational(4)), SafeRational(4));
  EXPECT_EQ(child->rationalScalar(), SafeRational(1));

  // parameter time = parametric time × 2 + 5; global − 10 is parametric time; scalar 3.
  auto const media = std::make_shared<FakeParametric>(project);
  media->parameterScale = SafeRational(2);
  media->parameterOffset = RationalTime(5);
  media->globalOffset = SafeRational(10);
  media->scale = SafeRational(3);
  root->setParentMedia(media);
  EXPECT_EQ(root->parentMedia().lock(), media);
  EXPECT_EQ(child->toParameterTime(SafeRational(1)), RationalTime(7));
  EXPECT_EQ(child->fromParameterTime(RationalTime(7)), SafeRational(1));
  EXPECT_EQ(child->fromGlobalToParametricTime(SafeRational(12)), SafeRational(6));
  EXPECT_EQ(child->clippingFromGlobalToParametricTime(SafeRational(12)), SafeRational(6));
  EXPECT_EQ(root->rationalScalar(), SafeRational(3));
  // The scalar is the node's own media's: the parent node is not asked.
  EXPECT_EQ(child->rationalScalar(), SafeRational(1));

  root->setParentMedia({});
  EXPECT_EQ(child->toParameterTime(SafeRational(1)), RationalTime(1));
}

TEST_F(VectorNodeTest, WritesItsElementWithItsParametersAndChildren) {
  Node const root = node("g", "frame");
  root->addValue<double>(project, "y", 2);
  root->addValue<double>(project, "x", 1);
  root->addValue<std::string>(project, "font", "Arial");
  VectorNode* const child = VectorNode::create(project, "rect", root.get());
  child->addValue<double>(project, "width", 30);
  VectorNode::create(project, "g", child);

  EXPECT_EQ(writeXml(*root),
            "<VectorNode id=\"1\" kind=\"g\" name=\"frame\"  >\n"
            " <DoubleParameters>\n"
            "  <InterpolatingParam id=\"2\" interp=\"linr\" value=\"1\"  name=\"x\"/>\n"
            "  <InterpolatingParam id=\"3\" interp=\"linr\" value=\"2\"  name=\"y\"/>\n"
            " </DoubleParameters>\n"
            " <StringParameters>\n"
            "  <Parameter id=\"4\"  name=\"font\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"5\"  time=\"0/1\" value=\"Arial\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </StringParameters>\n"
            " <Children>\n"
            "  <VectorNode id=\"6\" kind=\"rect\"  >\n"
            "   <DoubleParameters>\n"
            "    <InterpolatingParam id=\"7\" interp=\"linr\" value=\"30\"  name=\"width\"/>\n"
            "   </DoubleParameters>\n"
            "   <Children>\n"
            "    <VectorNode id=\"8\" kind=\"g\"  />\n"
            "   </Children>\n"
            "  </VectorNode>\n"
            " </Children>\n"
            "</VectorNode>\n");
}

TEST_F(VectorNodeTest, EscapesTheHostsKindNameAndKeys) {
  Node const root = node("a\"<b>&", "n'&");
  root->addValue<double>(project, "k<&>\"", 1);
  EXPECT_EQ(writeXml(*root),
            "<VectorNode id=\"1\" kind=\"a&quot;&lt;b&gt;&amp;\" name=\"n&apos;&amp;\"  >\n"
            " <DoubleParameters>\n"
            "  <InterpolatingParam id=\"2\" interp=\"linr\" value=\"1\"  "
            "name=\"k&lt;&amp;&gt;&quot;\"/>\n"
            " </DoubleParameters>\n"
            "</VectorNode>\n");
}

TEST_F(VectorNodeTest, WritesAStandaloneDocumentAndADescription) {
  Node const root = node("rect");
  std::ostringstream bare;
  root->toStandaloneXML(bare);
  EXPECT_EQ(bare.str(),
            "<ZoltVectorNode version=\"2.0\">\n"
            " <VectorNode id=\"1\" kind=\"rect\"  />\n"
            "</ZoltVectorNode>\n");
  EXPECT_EQ(root->description(),
            "VectorNode: rect\n"
            "  Double Parameters: \n"
            "  String Parameters: \n");

  root->addValue<double>(project, "width", 3);
  root->addValue<double>(project, "height", 4);
  root->addValue<std::string>(project, "label", "A");
  EXPECT_EQ(root->description(),
            "VectorNode: rect\n"
            "  Double Parameters: \n"
            "    height\n"
            "    width\n"
            "  String Parameters: \n"
            "    label\n");
  std::ostringstream full;
  root->toStandaloneXML(full);
  EXPECT_EQ(full.str(),
            "<ZoltVectorNode version=\"2.0\">\n"
            " <VectorNode id=\"1\" kind=\"rect\"  >\n"
            "  <DoubleParameters>\n"
            "   <InterpolatingParam id=\"2\" interp=\"linr\" value=\"4\"  name=\"height\"/>\n"
            "   <InterpolatingParam id=\"3\" interp=\"linr\" value=\"3\"  name=\"width\"/>\n"
            "  </DoubleParameters>\n"
            "  <StringParameters>\n"
            "   <Parameter id=\"4\"  name=\"label\">\n"
            "    <Keyframes>\n"
            "    <Keyframe id=\"5\"  time=\"0/1\" value=\"A\" leadInLength=\"0/1\" />\n"
            "    </Keyframes>\n"
            "   </Parameter>\n"
            "  </StringParameters>\n"
            " </VectorNode>\n"
            "</ZoltVectorNode>\n");
}

TEST_F(VectorNodeTest, ACloneIsADeepCopyWithNoTiesOfItsOwn) {
  Node const root = node("g", "frame");
  VectorNode* const child = VectorNode::create(project, "rect", root.get());
  child->addValue<double>(project, "x", 5);
  child->addValue<std::string>(project, "label", "A");
  auto const media = std::make_shared<FakeParametric>(project);
  media->scale = SafeRational(2);
  child->setParentMedia(media);
  UpdateCounter notified;
  child->attachWithoutNotifyDelay(&notified);

  VectorNode* const raw = child->clone();
  EXPECT_EQ(raw->refCount(), 0);
  Node const copy(raw);
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(copy->parentMedia().lock(), nullptr);
  EXPECT_EQ(copy->rationalScalar(), SafeRational(1));
  EXPECT_EQ(child->rationalScalar(), SafeRational(2));
  EXPECT_NE(copy->parameter<double>("x"), child->parameter<double>("x"));
  EXPECT_EQ(copy->parameter<double>("x")->valueAtTime(RationalTime(0)), 5.0);
  EXPECT_EQ(copy->parameter<std::string>("label")->valueAtTime(RationalTime(0)), "A");

  Node const tree(root->clone());
  EXPECT_EQ(writeXml(*tree), writeXml(*root));
  ASSERT_EQ(tree->children().size(), 1U);
  EXPECT_NE(tree->children()[0].get(), child);
  EXPECT_EQ(tree->children()[0]->parent(), tree.get());

  // The copy's parameters are its own, and reports reach the copy's observers only.
  copy->parameter<double>("x")->setKeyFrame(RationalTime(10), 6.0, RationalTime(0));
  EXPECT_EQ(child->parameter<double>("x")->numKeyFrames(), 1);
  EXPECT_EQ(notified.count(), 0);
  child->detach(&notified);
}

// A node listed several times, in one list or in several, is copied once and listed as often in
// the copy, so that a copy costs what the nodes copied cost, not what their entries expand to:
// below, 19 levels each listing the one below twice and a leaf under two of them (786,943
// entries) copy as 20 nodes, whose counts are the tree's.
TEST_F(VectorNodeTest, ACopyCopiesEachNodeOnceAndListsItAsOften) {
  std::vector<Node> const fan = listedTwice(19);
  Node const leaf = node("leaf");
  leaf->addValue<double>(project, "x", 3);
  fan[0]->addChild(leaf.get());
  fan[9]->addChild(leaf.get());

  Node const copy(fan[18]->clone());
  VectorNode const* level = copy.get();
  VectorNode const* tenth = nullptr;
  for (int below = 17; below >= 0; --below) {
    SCOPED_TRACE(below);
    VectorNode::ConstChildren const children = level->children();
    ASSERT_EQ(children.size(), below == 8 ? 3U : 2U);
    EXPECT_EQ(children[0], children[1]);
    EXPECT_NE(children[0].get(), fan[below].get());
    if (below == 8) {
      tenth = level;
    }
    level = children[0].get();
  }
  ASSERT_EQ(level->children().size(), 1U);
  VectorNode const* const leafCopy = level->children()[0].get();
  EXPECT_NE(leafCopy, leaf.get());
  EXPECT_EQ(tenth->children()[2].get(), leafCopy);
  EXPECT_EQ(leafCopy->parent(), tenth);
  EXPECT_NE(leafCopy->parameter<double>("x"), leaf->parameter<double>("x"));
  EXPECT_EQ(leafCopy->parameter<double>("x")->valueAtTime(RationalTime(0)), 3.0);
  expectRoomLeft(copy);

  std::vector<Node> const small = listedTwice(4);
  small[1]->addChild(leaf.get());
  Node const smallCopy(small[3]->clone());
  EXPECT_EQ(writeXml(*smallCopy), writeXml(*small[3]));
}

TEST_F(VectorNodeTest, MovesASubtreeToAnotherProject) {
  auto other = std::make_shared<FakeProject>();
  Node const root = node("g");
  VectorNode* const child = VectorNode::create(project, "rect", root.get());
  child->addValue<double>(project, "x", 5);
  root->switchThreadsafe(other);
  project.reset();
  EXPECT_EQ(std::as_const(*root).children().size(), 1U);
  EXPECT_EQ(child->kind(), "rect");
  EXPECT_EQ(child->parameter<double>("x")->valueAtTime(RationalTime(0)), 5.0);
}

TEST_F(VectorNodeTest, ReadingANodeOfAProjectThatIsGoneThrows) {
  Node const root = node("g");
  project.reset();
  EXPECT_THROW(root->kind(), DanglingWeakPtrException<ThreadSafe const>);
  EXPECT_THROW(std::as_const(*root).children(), DanglingWeakPtrException<ThreadSafe const>);
  EXPECT_THROW(root->description(), DanglingWeakPtrException<ThreadSafe const>);
  EXPECT_THROW(Node(root->clone()), DanglingWeakPtrException<ThreadSafe const>);
  EXPECT_EQ(root->name(), "");
}

TEST_F(VectorNodeTest, ADelayedObserverHearsOnceForAWholeEdit) {
  Node const root = node("g");
  UpdateCounter notified;
  root->attach(&notified);
  {
    NotifyDelay delay;
    VectorNode::create(project, "rect", root.get());
    root->addValue<double>(project, "x", 1);
    EXPECT_EQ(notified.count(), 0);
  }
  EXPECT_EQ(notified.count(), 1);
  root->detach(&notified);
}

}  // namespace
}  // namespace Orvanta
