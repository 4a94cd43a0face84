/*
 * Checks the factory functions that build vector nodes with their parameters already set. One test
 * makes parentless nodes and compares kind, name and parameters; the other makes a text area under
 * a watched parent, so that the count of notifications reveals the order in which the node is put
 * together.
 */
#include "orvanta/vector/VectorNodeFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/vector/RecursiveVectorNodeSubject.h"
#include "orvanta/vector/VectorNode.h"
#include "support/project/FakeProject.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::UpdateCounter;
using Node = refcount_ptr<VectorNode>;

// The node's double parameters as name and value at time 0, in name order.
std::map<std::string, double> doublesOf(VectorNode const& node) {
  // The map sorts by name, so comparisons don't depend on the order in which the parameters were
  // added.
  std::map<std::string, double> values;
  for (auto const& parameter : node.doubleParams()) {
    values[parameter->name()] = parameter->valueAtTime(RationalTime(0));
  }
  return values;
}

class VectorNodeFactoryTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(VectorNodeFactoryTest, MakesEachKindWithItsParameters) {
  struct Made {
    // Labels the case in a failure message, since kind can't: the rect, line and ellipse cases all
    // expect "rect" and differ in their parameter names.
    char const* what;
    VectorNode* node;
    char const* kind;
    std::map<std::string, double> doubles;
  };
  Made const cases[] = {
      {"rect",
       VectorNodeFactory::createRect(project, 1, 2, 30, 40, 5, 6, nullptr),
       "rect",
       {{"x", 1}, {"y", 2}, {"width", 30}, {"height", 40}, {"rx", 5}, {"ry", 6}}},
      {"line",
       VectorNodeFactory::createLine(project, 1, 2, 3, 4, nullptr),
       "rect",
       {{"x1", 1}, {"y1", 2}, {"x2", 3}, {"y2", 4}}},
      {"ellipse",
       VectorNodeFactory::createEllipse(project, 10, 20, 5, 6, nullptr),
       "rect",
       {{"cx", 10}, {"cy", 20}, {"rx", 5}, {"ry", 6}}},
      {"translate",
       VectorNodeFactory::createTranslate(project, 2, 3, nullptr),
       "g",
       {{"scaledx", 2}, {"scaledy", 3}}},
  };
  for (Made const& made : cases) {
    SCOPED_TRACE(made.what);
    // Without a parent a new node comes back with no references, so the caller must take the first
    // one. Node does so on the next line and frees the node at the end of the pass.
    EXPECT_EQ(made.node->refCount(), 0);
    Node const node(made.node);
    EXPECT_EQ(node->kind(), made.kind);
    EXPECT_EQ(node->name(), "");
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_TRUE(node->children().empty());
    EXPECT_TRUE(node->stringParams().empty());
    EXPECT_EQ(doublesOf(*node), made.doubles);
    // The value at 99 equals the one set, so it holds over time. The parameter tried is the first
    // by name, for the rect case "height" with 40.
    EXPECT_EQ(node->parameter<double>(made.doubles.begin()->first)->valueAtTime(RationalTime(99)),
              made.doubles.begin()->second);
  }
}

TEST_F(VectorNodeFactoryTest, MakesATextAreaUnderAParentThatIsToldOfEachStep) {
  Node const parent(VectorNodeFactory::createTranslate(project, 0, 0, nullptr));
  // Added before the watcher exists, so it isn't counted, and it puts the text area at index 1.
  VectorNode::create(project, "first", parent.get());
  std::unique_ptr<RecursiveVectorNodeSubject> const watcher(
      RecursiveVectorNodeSubject::create(parent.get()));
  UpdateCounter notified;
  watcher->attach(&notified);

  // The area joins its parent before it gets its parameters: 1 arrival, 5 doubles and 1 string
  // make 7. Were it filled first and attached last, the watcher would hear it once.
  VectorNode* const area =
      VectorNodeFactory::createTextArea(project, 12, "Helvetica", 1, 2, 300, 40, parent.get());
  // The child's arrival and each of its six parameters.
  EXPECT_EQ(notified.count(), 7);
  ASSERT_EQ(parent->children().size(), 2U);
  EXPECT_EQ(parent->children()[1].get(), area);
  // The parent's list holds the sole reference, so the raw pointer is good only while the area
  // stays in that list.
  EXPECT_EQ(area->refCount(), 1);
  EXPECT_EQ(area->kind(), "textarea");
  EXPECT_EQ(doublesOf(*area),
            (std::map<std::string, double>{
                {"font_size", 12}, {"height", 40}, {"width", 300}, {"x", 1}, {"y", 2}}));
  ASSERT_EQ(area->stringParams().size(), 1U);
  EXPECT_EQ(area->parameter<std::string>("font_family")->valueAtTime(RationalTime(0)), "Helvetica");

  // Later changes of the new parameters are heard too.
  area->parameter<double>("width")->setKeyFrame(RationalTime(10), 310.0, RationalTime(0));
  EXPECT_EQ(notified.count(), 8);
  watcher->detach(&notified);
}

}  // namespace
}  // namespace Orvanta
