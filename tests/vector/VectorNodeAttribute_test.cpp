#include "orvanta/vector/VectorNodeAttribute.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::UpdateCounter;
using testing::writeXml;
using Tree = refcount_ptr<VectorNode const>;

TEST(VectorNodeAttribute, HoldsATreeWrittenAsItsBody) {
  auto const project = std::make_shared<FakeProject>();
  VectorNodeAttribute attribute(nullptr, project);
  EXPECT_EQ(attribute.valueString(), "0");
  EXPECT_EQ(writeXml(attribute), "<Attribute id=\"1\"  />\n");

  Tree const tree(VectorNode::create(project, "g", std::string("frame")));
  UpdateCounter notified;
  attribute.attachWithoutNotifyDelay(&notified);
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
  EXPECT_EQ(tree->refCount(), 3);
  attribute.detach(&notified);
}

}  // namespace
}  // namespace Orvanta
