/*
 * Builds small trees of vector nodes by hand and checks what the VectorNodeUtil queries answer
 * about them: extents, shaft and text rectangles, searches, and the order of a walk. The fixture
 * supplies the project and two builders; a tree is made from its root down, since a shape names
 * its parent when it is created. The test then holds the root, whose list keeps the nodes below it
 * alive, and passes it to the queries as a NodePtr. Queries that lack a parameter are checked by
 * the message of the exception they throw.
 */
#include "orvanta/vector/VectorNodeUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/vector/VectorNode.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/FakeProject.h"
#include "support/text/CoutCapture.h"

namespace Orvanta {
namespace {

using testing::CoutCapture;
using testing::exactRefusal;
using testing::FakeProject;
using NodePtr = VectorNodeUtil::NodePtr;
using Values = std::initializer_list<std::pair<char const*, double>>;

// The trees hold plain values with no further key frames, so they read the same at any time and
// zero serves for every query.
RationalTime const kNow(0);
double const kInfinity = std::numeric_limits<double>::infinity();

class VectorNodeUtilTest : public ::testing::Test {
 protected:
  // A node of `kind` with the double values, under `parent` (a root when null).
  VectorNode* shape(char const* kind, Values values, VectorNode* parent) {
    // The pointer returned does not own the node. Under a parent, the parent's list keeps it
    // alive; with a null parent nothing does yet, so the caller must put it in a refcount_ptr or
    // add it to another node.
    VectorNode* const node = VectorNode::create(project, kind, parent);
    for (auto const& [name, value] : values) {
      node->addValue<double>(project, name, value);
    }
    return node;
  }
  refcount_ptr<VectorNode> root(Values values = {}) {
    return refcount_ptr<VectorNode>(shape("g", values, nullptr));
  }

  // Must outlive the nodes, which throw when read after their project is gone. As a fixture member
  // it is destroyed after the locals of the test body.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(VectorNodeUtilTest, MeasuresExtentsSymmetricallyWithUnscaledPadding) {
  auto const tree = root({{"rect-padding", 2}});
  shape("ellipse", {{"center-x", 10}, {"radius-x", 5}, {"center-y", -1}, {"radius-y", 3}},
        tree.get());
  // The width reaches equally far to both sides of 0: twice the farthest edge, 2 * (10 + 5), plus
  // the padding on each side, 2 * 2, gives 34. For the height the far edge is the lower one, -1 -
  // 3 = -4, so 2 * 4 + 4 = 12. The y range below is the plain -4 to 2, with no padding.
  EXPECT_EQ(VectorNodeUtil::calcWidth(NodePtr(tree), kNow), 34);
  EXPECT_EQ(VectorNodeUtil::calcHeight(NodePtr(tree), kNow), 12);
  EXPECT_EQ(VectorNodeUtil::findYMinAndMax(NodePtr(tree), kNow), std::make_pair(-4.0, 2.0));

  // The same ellipse under a scale: its extents scale, the padding does not.
  auto const scaled = root({{"rect-padding", 2}});
  VectorNode* const scale = shape("scale", {{"scale-x", 2}, {"scale-y", 1}}, scaled.get());
  shape("rrect", {{"center-x", 10}, {"radius-x", 5}, {"center-y", 0}, {"radius-y", 1}}, scale);
  // The far edge is (10 + 5) * 2 = 30, so 2 * 30 + 2 * 2 = 64. Scaling the padding too would give
  // 68.
  EXPECT_EQ(VectorNodeUtil::calcWidth(NodePtr(scaled), kNow), 64);

  // An arrow is symmetric about 0; a point is its own extent.
  auto const arrowed = root();
  shape("arrow", {{"rect-rx", 20}, {"rect-ry", 4}}, arrowed.get());
  EXPECT_EQ(VectorNodeUtil::calcWidth(NodePtr(arrowed), kNow), 40);
  EXPECT_EQ(VectorNodeUtil::calcHeight(NodePtr(arrowed), kNow), 8);
  auto const pointed = root({{"rect-padding", 1}});
  shape("point", {{"point-x", -7}, {"point-y", -3}}, pointed.get());
  // The distance from 0 counts, not the sign: 2 * 7 + 2 * 1 = 16.
  EXPECT_EQ(VectorNodeUtil::calcWidth(NodePtr(pointed), kNow), 16);
  EXPECT_EQ(VectorNodeUtil::findYMinAndMax(NodePtr(pointed), kNow), std::make_pair(-3.0, -3.0));
}

TEST_F(VectorNodeUtilTest, ATreeWithoutShapesIsInfinitelyLarge) {
  auto const tree = root({{"rect-padding", 2}});
  // A rect is not among the kinds measured, so it leaves the minimum and maximum at their starting
  // values, which are the wrong way round: a minimum above the maximum means that nothing was
  // found.
  shape("rect", {{"x", 1}}, tree.get());
  EXPECT_EQ(
      VectorNodeUtil::findYMinAndMax(NodePtr(tree), kNow),
      std::make_pair(std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()));
  EXPECT_EQ(VectorNodeUtil::calcWidth(NodePtr(tree), kNow), kInfinity);
  EXPECT_EQ(VectorNodeUtil::calcHeight(NodePtr(tree), kNow), kInfinity);
}

TEST_F(VectorNodeUtilTest, AShapeWithoutAParameterItNeedsIsRefused) {
  struct Missing {
    char const* what;
    char const* kind;
    // An initializer_list does not own its elements. Braces filling this aggregate directly keep
    // each backing array alive as long as `cases`; giving the struct a constructor that takes the
    // list would leave it dangling.
    Values values;
  };
  // Each row leaves out one parameter: radius-x, rect-rx, point-x and scale-y in turn. The scale
  // has no shape below it, so its parameters are read when the walk meets it, not when a shape
  // needs them.
  Missing const cases[] = {
      {"ellipse radius", "ellipse", {{"center-x", 1}, {"center-y", 1}, {"radius-y", 1}}},
      {"arrow half width", "arrow", {{"rect-ry", 1}}},
      {"point x", "point", {{"point-y", 1}}},
      {"scale", "scale", {{"scale-x", 1}}},
  };
  for (Missing const& c : cases) {
    SCOPED_TRACE(c.what);
    auto const tree = root();
    shape(c.kind, c.values, tree.get());
    EXPECT_EQ(
        exactRefusal<std::runtime_error>([&] { VectorNodeUtil::calcWidth(NodePtr(tree), kNow); }),
        "parameter not found");
  }
}

TEST_F(VectorNodeUtilTest, FindsAnArrowsShaftUnderItsScales) {
  Values const arrow = {{"fleche-x", 30}, {"fleche-ry", 10}, {"rect-rx", 50}};
  refcount_ptr<VectorNode> const plain(shape("arrow", arrow, nullptr));
  // The shaft runs from -rect-rx to fleche-x, -50 to 30, hence 80 wide, and fleche-ry to each side
  // of 0, hence 20 high.
  EXPECT_EQ(VectorNodeUtil::arrowShaftRect(NodePtr(plain), kNow), Rect<double>(-50, -10, 80, 20));

  auto const tree = root();
  VectorNode* const scale = shape("scale", {{"scale-x", 2}, {"scale-y", -1}}, tree.get());
  // The query gets the arrow itself and finds the scale through its parent link. `tree` has to
  // stay alive meanwhile, because a parent that dies clears that link.
  refcount_ptr<VectorNode> const scaled(shape("arrow", arrow, scale));
  // The x values double. The y scale of -1 flips the shaft onto itself, and the height must still
  // come out as 20, not -20.
  EXPECT_EQ(VectorNodeUtil::arrowShaftRect(NodePtr(scaled), kNow),
            Rect<double>(-100, -10, 160, 20));
  EXPECT_EQ(VectorNodeUtil::vectorNodesTransform(NodePtr(scaled), kNow).at(0, 0), 2);
  // The root is no arrow and has none of the parameters the shaft is made from.
  EXPECT_EQ(exactRefusal<std::runtime_error>(
                [&] { VectorNodeUtil::arrowShaftRect(NodePtr(tree), kNow); }),
            "parameter not found");
}

TEST_F(VectorNodeUtilTest, LaysTheTextOutInTheShapeThatHoldsTheTextBox) {
  // An ellipse: its own coordinates, whatever scales it.
  for (double const scaleX : {1.0, 3.0}) {
    auto const tree = root();
    VectorNode* const scale = shape("scale", {{"scale-x", scaleX}, {"scale-y", 1}}, tree.get());
    VectorNode* const ellipse = shape("ellipse",
                                      {{"center-x", 0},
                                       {"center-y", 0},
                                       {"radius-x", 100},
                                       {"radius-y", 50},
                                       {"textrect-ratio", 0.7}},
                                      scale);
    shape("rtf-textbox", {}, ellipse);
    // The ratio applies to each radius: 0.7 * 100 = 70 and 0.7 * 50 = 35 to each side of the
    // centre. An x scale of 3 must not turn the 140 into 420.
    EXPECT_EQ(VectorNodeUtil::calcTextRect(NodePtr(tree), kNow), Rect<double>(-70, -35, 140, 70));
  }

  // An arrow: its shaft.
  auto const arrowed = root();
  VectorNode* const arrow =
      shape("arrow", {{"fleche-x", 30}, {"fleche-ry", 10}, {"rect-rx", 50}}, arrowed.get());
  shape("rtf-textbox", {}, arrow);
  EXPECT_EQ(VectorNodeUtil::calcTextRect(NodePtr(arrowed), kNow), Rect<double>(-50, -10, 80, 20));

  // A polygon: doubling to 16, then 12, 10 (a vertex on the border is inside), 9, 9.5, 9.75.
  auto const square = root();
  VectorNode* const polygon = shape("polygon", {}, square.get());
  // The first pair fixes the element type as a pair of ints for the whole list; the coordinates
  // become doubles when the parameters are built.
  for (auto const& [x, y] : {std::pair{10, 10}, {-10, 10}, {-10, -10}, {10, -10}}) {
    shape("point", {{"point-x", x}, {"point-y", y}}, polygon);
  }
  shape("rtf-textbox", {}, polygon);
  // The numbers above are half heights, and the rectangle tried is twice as wide as it is high. At
  // 9 it reaches 18 in x, past the vertices at 10, so y alone decides: 10 touches them, 9.75 does
  // not, and the answer is 19.5 by 9.75 to each side of 0.
  EXPECT_EQ(VectorNodeUtil::calcTextRect(NodePtr(square), kNow),
            Rect<double>(-19.5, -9.75, 39, 19.5));

  // A vertex already inside the base rectangle gives half of it.
  auto const tight = root();
  VectorNode* const small = shape("polygon", {}, tight.get());
  shape("point", {{"point-x", 0}, {"point-y", 0}}, small);
  shape("rtf-textbox", {}, small);
  // The base rectangle reaches 2 in x and 1 in y to each side of 0. The vertex at 0 lies in it at
  // once, so no doubling takes place.
  EXPECT_EQ(VectorNodeUtil::calcTextRect(NodePtr(tight), kNow), Rect<double>(-1, -0.5, 2, 1));
}

TEST_F(VectorNodeUtilTest, AnswersNoRectangleWhereTheTextCannotBeLaidOut) {
  // A negative size marks the absence of a rectangle, which no real layout here gives.
  Rect<double> const none(0, 0, -1, -1);
  // Captures from here to the end of the test and accumulates, so the first check of its text
  // covers all three silent cases and the second proves that a single line was added.
  CoutCapture out;

  // No text box, a text box at the root, a polygon with no vertex to reach.
  auto const bare = root();
  EXPECT_EQ(VectorNodeUtil::calcTextRect(NodePtr(bare), kNow), none);
  refcount_ptr<VectorNode> const alone(shape("rtf-textbox", {}, nullptr));
  EXPECT_EQ(VectorNodeUtil::calcTextRect(NodePtr(alone), kNow), none);
  auto const empty = root();
  VectorNode* const polygon = shape("polygon", {}, empty.get());
  // Has a vertex's parameters but not its kind. If the parameters alone counted, the search would
  // reach (3, 3) and answer a rectangle.
  shape("rect", {{"point-x", 3}, {"point-y", 3}}, polygon);
  shape("rtf-textbox", {}, polygon);
  EXPECT_EQ(VectorNodeUtil::calcTextRect(NodePtr(empty), kNow), none);
  EXPECT_EQ(out.text(), "");

  // A shape of another kind: a warning line.
  auto const grouped = root();
  shape("rtf-textbox", {}, grouped.get());
  EXPECT_EQ(VectorNodeUtil::calcTextRect(NodePtr(grouped), kNow), none);
  EXPECT_EQ(out.text(), "warning: PreviewUtil::calcCalloutTextRect unknown rtf-textbox parent:g\n");

  // An ellipse or a vertex without a parameter it needs is refused.
  auto const ellipsed = root();
  // Complete but for textrect-ratio, which measuring an extent does not need but laying out text
  // does.
  VectorNode* const ellipse =
      shape("ellipse", {{"center-x", 0}, {"center-y", 0}, {"radius-x", 1}, {"radius-y", 1}},
            ellipsed.get());
  shape("rtf-textbox", {}, ellipse);
  EXPECT_EQ(exactRefusal<std::runtime_error>(
                [&] { VectorNodeUtil::calcTextRect(NodePtr(ellipsed), kNow); }),
            "parameter not found");
  auto const halfPoint = root();
  VectorNode* const open = shape("polygon", {}, halfPoint.get());
  shape("point", {{"point-x", 3}}, open);
  shape("rtf-textbox", {}, open);
  EXPECT_EQ(exactRefusal<std::runtime_error>(
                [&] { VectorNodeUtil::calcTextRect(NodePtr(halfPoint), kNow); }),
            "parameter not found");
}

TEST_F(VectorNodeUtilTest, WalksTheTreeInPreOrder) {
  // g (a) holding rect (b), which holds Point (c), then point (d).
  auto const tree = root({{"a", 1}});
  VectorNode* const rect = shape("rect", {{"b", 2}}, tree.get());
  VectorNode* const upper = shape("Point", {{"c", 3}}, rect);
  VectorNode* const lower = shape("point", {{"d", 4}}, tree.get());
  lower->addValue<std::string>(project, "e", "text");

  std::vector<std::string> visited;
  VectorNodeUtil::crawl(NodePtr(tree),
                        [&](NodePtr const& node) { visited.push_back(node->kind()); });
  EXPECT_EQ(visited, (std::vector<std::string>{"g", "rect", "Point", "point"}));

  EXPECT_EQ(VectorNodeUtil::findFirstNodeOfKind(NodePtr(tree), "g").get(), tree.get());
  // Kinds are compared with their case: the walk meets "Point" first, yet the search passes over
  // it.
  EXPECT_EQ(VectorNodeUtil::findFirstNodeOfKind(NodePtr(tree), "point").get(), lower);
  EXPECT_EQ(VectorNodeUtil::findFirstNodeOfKind(NodePtr(tree), "Point").get(), upper);
  EXPECT_EQ(VectorNodeUtil::findFirstNodeOfKind(NodePtr(tree), "arrow"), nullptr);
  EXPECT_EQ(VectorNodeUtil::findRootParentNode(NodePtr(upper)).get(), tree.get());
  EXPECT_EQ(VectorNodeUtil::findRootParentNode(NodePtr(tree)).get(), tree.get());

  auto const parameters = VectorNodeUtil::vectorNodeTreeParameterVector(NodePtr(tree), project);
  std::vector<std::string> names;
  for (auto const& parameter : *parameters) {
    names.push_back(parameter->name());
  }
  // Nodes come in walk order, and within a node the text parameters come before the double ones,
  // so "e" precedes "d" although it was added later.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "e", "d"}));
}

// A node listed many times, in one list or in several, is reached once, where the walk first
// reaches it: below, the lowest nine nodes above a point at the nesting limit are listed four
// times in the one above (as many as the bound on a tree's entries allows), so that a walk per
// entry would take more than 4^9 steps to the point.
TEST_F(VectorNodeUtilTest, ReachesANodeListedManyTimesOnce) {
  constexpr int kListings = 4;
  constexpr int kListedLevels = 9;
  std::vector<refcount_ptr<VectorNode>> levels = {root({{"x", 0}})};
  // Stops one node short of the limit, leaving room for the point; one level more and adding the
  // point would be refused as nested too deeply.
  for (int level = 1; level < kMaxVectorNodeNesting - 1; ++level) {
    levels.push_back(root({{"x", static_cast<double>(level)}}));
    // Holds for the last nine levels made here, which gives 4^9 = 262,144 paths to the lowest of
    // them.
    int const listings = level >= kMaxVectorNodeNesting - 1 - kListedLevels ? kListings : 1;
    for (int listing = 0; listing < listings; ++listing) {
      levels[level - 1]->addChild(levels[level].get());
    }
  }
  VectorNode* const point = shape("point", {{"point-x", -7}, {"point-y", -3}}, nullptr);
  // The list takes ownership of the point, which nothing held until now. The second entry doubles
  // the paths to it, to 524,288.
  levels.back()->addChild(point);
  levels.back()->addChild(point);
  NodePtr const tree(levels.front());

  std::vector<VectorNode const*> visited;
  VectorNodeUtil::crawl(tree, [&](NodePtr const& node) { visited.push_back(node.get()); });
  std::vector<VectorNode const*> expected;
  for (refcount_ptr<VectorNode> const& level : levels) {
    expected.push_back(level.get());
  }
  expected.push_back(point);
  EXPECT_EQ(visited, expected);

  EXPECT_EQ(VectorNodeUtil::findFirstNodeOfKind(tree, "arrow"), nullptr);
  EXPECT_EQ(VectorNodeUtil::findFirstNodeOfKind(tree, "point").get(), point);
  // The largest extent is the same however often the point is visited, 2 * 7, so what a walk per
  // entry would spoil here is the running time, not the value.
  EXPECT_EQ(VectorNodeUtil::calcWidth(tree, kNow), 14);
  EXPECT_EQ(VectorNodeUtil::findYMinAndMax(tree, kNow), std::make_pair(-3.0, -3.0));

  // Each parameter once, node by node.
  auto const found = VectorNodeUtil::doubleParameterRegex(tree, "x");
  auto const parameters = VectorNodeUtil::vectorNodeTreeParameterVector(tree, project);
  ASSERT_EQ(found.size(), levels.size());
  // One "x" for each level and the point's two coordinates. The pattern "x" above leaves out
  // "point-x", as it has to match a whole name.
  ASSERT_EQ(parameters->size(), levels.size() + 2);
  for (std::size_t level = 0; level < levels.size(); ++level) {
    EXPECT_EQ(found[level], levels[level]->parameter<double>("x"));
    EXPECT_EQ((*parameters)[level], levels[level]->parameter<double>("x"));
  }
}

TEST_F(VectorNodeUtilTest, FindsDoubleParametersWhoseWholeNameMatches) {
  auto const tree = root({{"radius-y", 1}, {"radius-x", 2}});
  VectorNode* const child = shape("ellipse", {{"radius-x", 3}, {"center-x", 4}}, tree.get());
  // A pattern that matches only the start of a name finds nothing.
  EXPECT_TRUE(VectorNodeUtil::doubleParameterRegex(NodePtr(tree), "radius").empty());
  auto const found = VectorNodeUtil::doubleParameterRegex(NodePtr(tree), "radius.*");
  ASSERT_EQ(found.size(), 3U);
  // Within a node the order is by name, not by insertion: radius-x comes first although radius-y
  // was added before it. The child's parameters follow its parent's.
  EXPECT_EQ(found[0], tree->parameter<double>("radius-x"));
  EXPECT_EQ(found[1], tree->parameter<double>("radius-y"));
  EXPECT_EQ(found[2], child->parameter<double>("radius-x"));
  // The unclosed parenthesis makes the pattern malformed, and the error reaches the caller instead
  // of passing for an empty result.
  EXPECT_THROW(VectorNodeUtil::doubleParameterRegex(NodePtr(tree), "radius("), std::regex_error);
}

}  // namespace
}  // namespace Orvanta
