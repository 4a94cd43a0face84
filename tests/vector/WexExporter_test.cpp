/*
 * Pins the exact text that WexExporter writes for a VectorNode tree, so a changed space, line
 * break or attribute order fails a test. The fixture supplies a shared fake project for building
 * nodes and a helper that exports one to a string. The last test skips that helper and calls its
 * own subclass directly, to check that recursion goes through the virtual execute.
 */
#include "orvanta/vector/WexExporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "orvanta/vector/VectorNode.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using Node = refcount_ptr<VectorNode>;

class WexExporterTest : public ::testing::Test {
 protected:
  // Each call makes a fresh exporter and stream, so nothing carries over from one export to the
  // next.
  std::string exported(VectorNode const& node, int indent = 0) {
    std::unique_ptr<WexExporter> const exporter(WexExporter::create());
    std::ostringstream out;
    exporter->execute(&node, indent, out);
    return out.str();
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(WexExporterTest, WritesANodeWithoutAnythingAsEightLines) {
  Node const node(VectorNode::create(project, "rect", std::string("named")));
  // Starting at indent 1 shows that the caller's indent shifts the whole block: the tag gets one
  // space, its sections two. Empty sections still get both tags, and the text "named" appears
  // nowhere.
  EXPECT_EQ(exported(*node, 1),
            " <rect>\n"
            "  <stringparams>\n"
            "  </stringparams>\n"
            "  <doubleparams>\n"
            "  </doubleparams>\n"
            "  <children>\n"
            "  </children>\n"
            " </rect>\n");
}

TEST_F(WexExporterTest, WritesASmallTreeWithEachParameterInARunOfItsOwn) {
  // g (texts b and a, double w) holding rect, which holds a <&> node with one double.
  Node const root(VectorNode::create(project, "g", std::string("root")));
  // Added as b then a but expected as a then b, so insertion order must not show in the output.
  root->addValue<std::string>(project, "b", "B");
  root->addValue<std::string>(project, "a", "A");
  root->addValue<double>(project, "w", 2.5);
  VectorNode* const child = VectorNode::create(project, "rect", root.get());
  VectorNode* const grandchild = VectorNode::create(project, "<&>", child);
  grandchild->addValue<double>(project, "k<&", 1);

  // Each nested node sits two spaces deeper, one for the children section and one for itself: g at
  // 0, rect at 2, the innermost at 4. Ids restart at 1 for each parameter, and the double 1 prints
  // without a decimal point.
  EXPECT_EQ(exported(*root),
            "<g>\n"
            " <stringparams>\n"
            "  <Parameter id=\"1\"  name=\"a\" >\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"2\"  time=\"0/1\" value=\"A\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            "  <Parameter id=\"1\"  name=\"b\" >\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"2\"  time=\"0/1\" value=\"B\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </stringparams>\n"
            " <doubleparams>\n"
            "  <InterpolatingParam id=\"1\" interp=\"linr\" value=\"2.5\"  name=\"w\" />\n"
            " </doubleparams>\n"
            " <children>\n"
            "  <rect>\n"
            "   <stringparams>\n"
            "   </stringparams>\n"
            "   <doubleparams>\n"
            "   </doubleparams>\n"
            "   <children>\n"
            "    <<&>>\n"
            "     <stringparams>\n"
            "     </stringparams>\n"
            "     <doubleparams>\n"
            "      <InterpolatingParam id=\"1\" interp=\"linr\" value=\"1\"  name=\"k<&\" />\n"
            "     </doubleparams>\n"
            "     <children>\n"
            "     </children>\n"
            "    </<&>>\n"
            "   </children>\n"
            "  </rect>\n"
            " </children>\n"
            "</g>\n");
}

// A derived exporter decides for the nodes below the root as well: the base writes the root
// and hands each child to the derived `execute`.
class ChildrenAsKinds : public WexExporter {
 public:
  void execute(VectorNode const* node, int indent, std::ostream& out) override {
    if (indent == 0) {
      // The qualified call bypasses virtual dispatch; a plain execute call would re-enter this
      // override without end.
      WexExporter::execute(node, indent, out);
    } else {
      out << "child " << node->kind() << '\n';
    }
  }
};

TEST_F(WexExporterTest, WritesChildrenThroughTheDerivedExporter) {
  Node const root(VectorNode::create(project, "g", std::string()));
  VectorNode::create(project, "rect", root.get());
  ChildrenAsKinds exporter;
  std::ostringstream out;
  exporter.execute(root.get(), 0, out);
  // The child line has no leading spaces because the override ignores indent. A base that recursed
  // without virtual dispatch would print a full rect block here.
  EXPECT_EQ(out.str(),
            "<g>\n"
            " <stringparams>\n"
            " </stringparams>\n"
            " <doubleparams>\n"
            " </doubleparams>\n"
            " <children>\n"
            "child rect\n"
            " </children>\n"
            "</g>\n");
}

}  // namespace
}  // namespace Orvanta
