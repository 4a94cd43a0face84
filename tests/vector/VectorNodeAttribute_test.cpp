/*
 * Checks an attribute whose value is a reference-counted vector node tree: how it is written,
 * shared with a clone, and guarded against nodes of other projects. One test follows a tree being
 * set, written and copied; the other offers four unsuitable trees to an attribute that already
 * holds a good one, then tries the constructor and the metadata route.
 */
#include "orvanta/vector/VectorNodeAttribute.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/foundation/OrvantaException.h"
#include "support/commands/ExactRefusal.h"

#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"
#include "support/vector/TreesHoldingTheirs.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::FakeProject;
using testing::TreesHoldingTheirs;
using testing::UpdateCounter;
using testing::writeXml;
using Tree = refcount_ptr<VectorNode const>;

TEST(VectorNodeAttribute, HoldsATreeWrittenAsItsBody) {
  auto const project = std::make_shared<FakeProject>();
  VectorNodeAttribute attribute(nullptr, project);
  // The value string tells only whether a tree is held, "0" without and "1" with one; the tree
  // itself appears in the XML body.
  EXPECT_EQ(attribute.valueString(), "0");
  EXPECT_EQ(writeXml(attribute), "<Attribute id=\"1\"  />\n");

  Tree const tree(VectorNode::create(project, "g", std::string("frame")));
  UpdateCounter notified;
  attribute.attachWithoutNotifyDelay(&notified);
  // setValue returns the value it replaces: null the first time, the tree the second. Setting the
  // same tree again still notifies, hence a count of 2.
  EXPECT_EQ(attribute.setValue(tree), nullptr);
  EXPECT_EQ(attribute.setValue(tree), tree);
  EXPECT_EQ(notified.count(), 2);
  EXPECT_EQ(attribute.value(), tree);
  EXPECT_EQ(attribute.valueString(), "1");
  EXPECT_EQ(writeXml(attribute, {}, 1, "name=\"vectorNode\""),
            " <Attribute id=\"1\"  name=\"vectorNode\">\n"
            "  <VectorNode id=\"2\" kind=\"g\" name=\"frame\"  />\n"
            " </Attribute>\n");

  // A copy shares the tree.
  std::unique_ptr<VectorNodeAttribute> const copy(attribute.clone());
  EXPECT_EQ(copy->value(), tree);
  // One reference each for the local variable, the attribute and its copy; a deep copy would leave
  // this at 2.
  EXPECT_EQ(tree->refCount(), 3);
  attribute.detach(&notified);
}

// A tree is stored only when nothing in it, at any depth, is another project's or none's: the
// attribute keeps its tree, tells no one and writes what it wrote.
TEST(VectorNodeAttribute, RefusesATreeHoldingAnythingOfAnotherProject) {
  auto const project = std::make_shared<FakeProject>();
  auto const elsewhere = std::make_shared<FakeProject>();
  Tree const ours(VectorNode::create(project, "g", std::string("ours")));
  VectorNodeAttribute attribute(ours, project);
  std::string const before = writeXml(attribute);

  refcount_ptr<VectorNode> const theirs(VectorNode::create(elsewhere, "g", std::string()));
  // Here the root itself is foreign, while the planted trees have a root of ours and hide the
  // foreign part below it.
  VectorNode::create(elsewhere, "rect", theirs.get());
  // Ours, holding a node of theirs, and a parameter of theirs, two levels down.
  TreesHoldingTheirs const planted(project, elsewhere);
  refcount_ptr<VectorNode> const& holdingTheirNode = planted.holdingTheirNode;
  refcount_ptr<VectorNode> const& holdingTheirParameter = planted.holdingTheirParameter;
  // An empty weak pointer makes a node that belongs to no project, which is refused with the same
  // message.
  refcount_ptr<VectorNode> const unbound(
      VectorNode::create(std::weak_ptr<ThreadSafe const>(), "g", std::string()));

  UpdateCounter notified;
  attribute.attachWithoutNotifyDelay(&notified);
  for (Tree const& tree :
       {Tree(theirs), Tree(holdingTheirNode), Tree(holdingTheirParameter), Tree(unbound)}) {
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { attribute.setValue(tree); }),
              "vector node doesn't belong to project");
    EXPECT_EQ(attribute.value(), ours);
    EXPECT_EQ(writeXml(attribute), before);
  }
  EXPECT_EQ(notified.count(), 0);
  // The notification count is checked before this call, because clearing the value is a real
  // change. Null is accepted, and the returned tree shows that the four refusals left the old
  // value in place.
  EXPECT_EQ(attribute.setValue(nullptr), ours);
  attribute.detach(&notified);

  // Nor is one made holding their tree, as an object's metadata entry would be.
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { VectorNodeAttribute(Tree(theirs), project); }),
            "vector node doesn't belong to project");
  Attribute<int> owner(1, project);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { owner.addMetaData("picture", Tree(theirs)); }),
            "vector node doesn't belong to project");
  // The refused entry must not remain in the owner, not even as an empty one.
  EXPECT_TRUE(owner.metaData().empty());
}

}  // namespace
}  // namespace Orvanta
