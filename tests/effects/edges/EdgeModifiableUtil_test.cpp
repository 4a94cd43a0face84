/*
 * Checks the helpers that work on a whole set of edge modifications: applying them to a parameter
 * value at a time, writing them as XML, copying them to another object and finding the parameter a
 * name refers to. The fixture pairs a fake timed object with a set built over it, and most
 * expectations are worked out by hand from the range, the lengths and the progress across an edge.
 * Copying depends on the name lookup, since each modification has to be bound to the parameter of
 * the same name in the target. That lookup covers an object's own parameters first and then, where
 * it has one, its tree of vector nodes.
 */
#include "orvanta/effects/edges/EdgeModifiableUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/effects/edges/DefaultEdgeModifiable.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/effects/functions/FadeToValueFunc.h"
#include "orvanta/effects/functions/LinearSlideInFunc.h"
#include "orvanta/effects/functions/RotateFunc.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeAttribute.h"
#include "orvanta/vector/VectorNodeTreeHolder.h"
#include "support/parameters/FakeTimedParametric.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlCheck.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::FakeTimedParametric;

// A parametric holder of edge modifications over (0, duration).
struct EdgeUtilHolder {
  EdgeUtilHolder(std::shared_ptr<FakeProject> const& project, OrvTime duration)
      : parametric(project, duration),
        edges(DefaultEdgeModifiable::create(&parametric, &parametric, {})) {}

  // Declared before `edges`, which is created with pointers to it and therefore has to be built
  // later and destroyed earlier.
  FakeTimedParametric parametric;
  std::unique_ptr<DefaultEdgeModifiable> edges;
};

class EdgeModifiableUtilTest : public ::testing::Test {
 protected:
  std::shared_ptr<LeftParameter<double>> parameter(std::string const& name) {
    return std::make_shared<LeftParameter<double>>(project, name, nullptr);
  }

  // The default range matches the duration of the fixture's holder. A test that passes another
  // range moves the edges but leaves the lengths alone, since these are clamped by the holder's
  // duration.
  double apply(EdgeUtilHolder const& on, std::shared_ptr<ParameterInterface const> const& param,
               double value, SafeRational t, Range<OrvTime> const& range = {0, 100}) {
    return EdgeModifiableUtil::applyEdgeModifications(on.edges.get(), range, param, value, t);
  }

  std::string xmlOf(EdgeModifiable const& on, int indentation = 0) {
    std::ostringstream out;
    {
      // Every call gets new options, so numbering starts at 1 again. The inner scope ends their
      // life before the text is read.
      XMLOptions options(out);
      EdgeModifiableUtil::genXMLForEdgeModifications(&on, options, indentation);
    }
    return out.str();
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  EdgeUtilHolder holder{project, 100};
};

struct ApplyCase {
  SafeRational t;
  double expected;
};

TEST_F(EdgeModifiableUtilTest, ProgressAcrossTheLeftEdge) {
  auto const opacity = parameter("opacity");
  holder.edges->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  holder.edges->setLeftEdgeModificationLength("fade", 20);
  // 0 at the start, reaching 1 at S + L, which lies outside the edge.
  for (ApplyCase const& c : std::vector<ApplyCase>{
           {-1, 0.8}, {0, 0.0}, {SafeRational(1, 2), 0.02}, {10, 0.4}, {20, 0.8}, {99, 0.8}}) {
    // At t = 1/2 the progress is 0.5 / 20 = 0.025, giving 0.025 * 0.8 = 0.02. Times -1, 20 and 99
    // lie outside the edge and leave 0.8 as it is.
    EXPECT_DOUBLE_EQ(apply(holder, opacity, 0.8, c.t), c.expected) << c.t;
  }
  EXPECT_EQ(apply(holder, opacity, 0.8, 10), 0.4);
  // The same edge of a range that starts at 30.
  EXPECT_EQ(apply(holder, opacity, 0.8, 29, {30, 100}), 0.8);
  // Progress counts from the start of the range, not from 0: (40 - 30) / 20 = 1/2. At 50 = 30 + 20
  // the edge is over.
  EXPECT_EQ(apply(holder, opacity, 0.8, 40, {30, 100}), 0.4);
  EXPECT_EQ(apply(holder, opacity, 0.8, 50, {30, 100}), 0.8);
}

TEST_F(EdgeModifiableUtilTest, ProgressAcrossTheRightEdge) {
  auto const opacity = parameter("opacity");
  holder.edges->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
  holder.edges->setRightEdgeModificationLength("fade", 20);
  // F = (E - 1) - R = 79: 0 just after F, 1 at E - 1 and (R + 1) / R at E.
  for (ApplyCase const& c : std::vector<ApplyCase>{
           {0, 0.8}, {79, 0.8}, {89, 0.4}, {99, 0.0}, {100, (1 - 1.05) * 0.8}, {101, 0.8}}) {
    // At 89 the progress is (89 - 79) / 20 = 1/2. At 100 it is 21 / 20 = 1.05, so the fade
    // overshoots to a slightly negative value; 101 is past the range and is left alone.
    EXPECT_DOUBLE_EQ(apply(holder, opacity, 0.8, c.t), c.expected) << c.t;
  }
  EXPECT_EQ(apply(holder, opacity, 0.8, 89), 0.4);
  EXPECT_EQ(apply(holder, opacity, 0.8, 99), 0.0);
}

TEST_F(EdgeModifiableUtilTest, ZeroLengthEdgesAndOtherParametersChangeNothing) {
  auto const opacity = parameter("opacity");
  // Deliberately given the same name as `opacity`, so only the object's identity tells the two
  // apart.
  auto const other = parameter("opacity");
  holder.edges->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  holder.edges->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
  // No length has been set yet, so both edges are zero long and the modifications must have no
  // effect, not even at the ends of the range.
  for (SafeRational const t :
       {SafeRational(0), SafeRational(50), SafeRational(99), SafeRational(100)}) {
    EXPECT_EQ(apply(holder, opacity, 0.8, t), 0.8) << t;
  }
  holder.edges->setLeftEdgeModificationLength("fade", 20);
  holder.edges->setRightEdgeModificationLength("fade", 20);
  // Matched by identity, not by name.
  EXPECT_EQ(apply(holder, other, 0.8, 10), 0.8);
  // Times 10 and 89 lie in the middle of the two edges, where `opacity` itself would give 0.4.
  EXPECT_EQ(apply(holder, other, 0.8, 89), 0.8);
}

TEST_F(EdgeModifiableUtilTest, GroupsApplyInNameOrderLeftEdgeBeforeRight) {
  auto const x = parameter("x");
  holder.parametric.setDuration(10);
  // Group "a": slide in by 100 over 4, rotate once over the last 4.
  holder.edges->addLeftEdgeModification("a", EdgeModification(x, LinearSlideInFunc(100)));
  holder.edges->addRightEdgeModification("a", EdgeModification(x, RotateFunc(1)));
  // Of 8 and 4 over a duration of 10 only 8 is above half, so the left edge gives way and its
  // effective length is 10 - 4 = 6.
  holder.edges->setLeftEdgeModificationLength("a", 8);
  holder.edges->setRightEdgeModificationLength("a", 4);
  // Group "b": fade to 0 over the last 10, applied to what group "a" gave.
  holder.edges->addRightEdgeModification("b", EdgeModification(x, FadeToValueFunc(0)));
  // This group has no left length, so 10 fits the duration exactly and is not clamped. Its edge
  // covers every time in the range, which makes it act on the result of group "a" at both times
  // tested.
  holder.edges->setRightEdgeModificationLength("b", 10);

  // Group "a"'s lengths clamp to 6 and 4 (8 + 4 > 10). At t = 5 with range (0, 10):
  // left progress 5/6: v = 1/6 * 100 + 1; right F = 9 - 4 = 5, t is not after F.
  // Group "b": F = 9 - 10 = -1, progress 6/10: v * 0.4.
  double const afterA = (1 - 5.0 / 6) * 100 + 1;
  // `afterA` is about 17.67 and the fade keeps 0.4 of it, about 7.07. If "b" ran first, the value
  // 1 would be faded before the slide added its offset, and the result would differ.
  EXPECT_DOUBLE_EQ(apply(holder, x, 1, 5, {0, 10}), 0 + (1 - 0.6) * (afterA - 0));
  // At t = 7: the left edge is over; right progress (7 - 5) / 4 = 1/2: half a turn.
  double const turned = 0.5 * 6.283185307179586 + 1;
  // The progress of group "b" is (7 + 1) / 10 = 0.8, so a fifth of the turned value is left.
  EXPECT_DOUBLE_EQ(apply(holder, x, 1, 7, {0, 10}), (1 - 0.8) * turned);
}

TEST_F(EdgeModifiableUtilTest, WritesEachGroupsEdgesWithTheirEffectiveLengths) {
  auto const opacity = parameter("opacity");
  auto const scale = parameter("scale");
  holder.parametric.setDuration(50);
  holder.edges->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  holder.edges->addLeftEdgeModification("fade", EdgeModification(scale, FadeToValueFunc(0.5)));
  holder.edges->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
  // With the duration at 50, the two lengths of 30 are written as 25/1 each: the XML carries
  // effective lengths, not the stored ones.
  holder.edges->setLeftEdgeModificationLength("fade", 30);
  holder.edges->setRightEdgeModificationLength("fade", 30);
  // Only a right edge: only a RightEdgeMods block. An empty group writes nothing.
  holder.edges->addRightEdgeModification("spin \"<&>\"", EdgeModification(scale, RotateFunc(2)));
  // A fractional length is written as a fraction, 7/2. The group name holds quotes, angle brackets
  // and an ampersand so that the escaping of attribute values is tested as well.
  holder.edges->setRightEdgeModificationLength("spin \"<&>\"", SafeRational(7, 2));
  // The group has a length but no modification, and its name must not appear in the output.
  holder.edges->setLeftEdgeModificationLength("unused", 5);

  std::string const text = xmlOf(*holder.edges, 1);
  // Parameters and functions draw on one numbering. "opacity" gets 1 and "scale" gets 3 at first
  // mention, and later mentions repeat those numbers, while each function gets a new one. The
  // starting indentation of 1 shows as one leading space on the outer elements.
  EXPECT_EQ(text,
            " <LeftEdgeMods length=\"25/1\" groupName=\"fade\">\n"
            "  <EdgeMod parameter=\"1\">\n"
            "   <FadeInFunc id=\"2\"  />\n"
            "  </EdgeMod>\n"
            "  <EdgeMod parameter=\"3\">\n"
            "   <FadeToValueFunc id=\"4\"  value=\"0.5\" />\n"
            "  </EdgeMod>\n"
            " </LeftEdgeMods>\n"
            " <RightEdgeMods length=\"25/1\" groupName=\"fade\">\n"
            "  <EdgeMod parameter=\"1\">\n"
            "   <FadeOutFunc id=\"5\"  />\n"
            "  </EdgeMod>\n"
            " </RightEdgeMods>\n"
            " <RightEdgeMods length=\"7/2\" groupName=\"spin &quot;&lt;&amp;&gt;&quot;\">\n"
            "  <EdgeMod parameter=\"3\">\n"
            "   <Rotate id=\"6\"  numRotations=\"2\" />\n"
            "  </EdgeMod>\n"
            " </RightEdgeMods>\n");
  EXPECT_TRUE(testing::parsesAsXml(text));
  // A set without groups writes nothing at all, not even an empty element.
  EXPECT_EQ(xmlOf(*DefaultEdgeModifiable::create(&holder.parametric, &holder.parametric, {})), "");
}

TEST_F(EdgeModifiableUtilTest, TheStoredFunctionsAreNumberedEachWithItsOwnIdentifier) {
  // A fade in and a fade out of one parameter: the left list is written before the right one
  // is read, so a function written from a copy would leave its identifier at an address the
  // next copy may take.
  auto const opacity = parameter("opacity");
  holder.edges->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  holder.edges->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
  holder.edges->setLeftEdgeModificationLength("fade", 10);
  holder.edges->setRightEdgeModificationLength("fade", 10);

  std::ostringstream out;
  // Built here instead of through `xmlOf`, because the options are asked for identifiers after
  // writing.
  XMLOptions options(out);
  EdgeModifiableUtil::genXMLForEdgeModifications(holder.edges.get(), options, 0);
  EXPECT_EQ(out.str(),
            "<LeftEdgeMods length=\"10/1\" groupName=\"fade\">\n"
            " <EdgeMod parameter=\"1\">\n"
            "  <FadeInFunc id=\"2\"  />\n"
            " </EdgeMod>\n"
            "</LeftEdgeMods>\n"
            "<RightEdgeMods length=\"10/1\" groupName=\"fade\">\n"
            " <EdgeMod parameter=\"1\">\n"
            "  <FadeOutFunc id=\"3\"  />\n"
            " </EdgeMod>\n"
            "</RightEdgeMods>\n");
  // The numbers belong to the functions the holder keeps.
  EXPECT_EQ(options.findIdent(&holder.edges->storedLeftEdgeModifications("fade")[0].func()), 2U);
  // Looks the identifier up by the address of the stored function. It is found only if the writer
  // numbered that very object and not a copy of it.
  EXPECT_EQ(options.findIdent(&holder.edges->storedRightEdgeModifications("fade")[0].func()), 3U);
}

TEST_F(EdgeModifiableUtilTest, StoredModificationsAreTheHoldersOwnInOrder) {
  auto const opacity = parameter("opacity");
  auto const scale = parameter("scale");
  holder.edges->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  holder.edges->addLeftEdgeModification("fade", EdgeModification(scale, FadeToValueFunc(0.5)));

  // The stored view gives access to the set's own functions, in contrast to
  // `leftEdgeModifications`, which copies them.
  auto const stored = holder.edges->storedLeftEdgeModifications("fade");
  ASSERT_EQ(stored.size(), 2U);
  EXPECT_EQ(stored[0].parameter(), opacity);
  EXPECT_EQ(stored[1].parameter(), scale);
  // The same objects on every read; the copies hold functions of their own.
  EXPECT_EQ(&holder.edges->storedLeftEdgeModifications("fade")[1].func(), &stored[1].func());
  // The copying read must give a function at another address than the stored one, even for the
  // same entry.
  EXPECT_NE(&holder.edges->leftEdgeModifications("fade")[1].func(), &stored[1].func());
  EXPECT_TRUE(holder.edges->storedRightEdgeModifications("fade").empty());
  // A missing group gives an empty view, just as an edge without entries does.
  EXPECT_TRUE(holder.edges->storedLeftEdgeModifications("none").empty());
}

class EdgeModCloneTest : public EdgeModifiableUtilTest {
 protected:
  // The body runs after all member initialisers, so the parameters declared further down exist by
  // now. The clone gets them in the opposite order, so pairing by position instead of by name
  // would bind the wrong ones.
  EdgeModCloneTest() {
    source.parametric.addParameter(sourceOpacity);
    source.parametric.addParameter(sourceScale);
    clone.parametric.addParameter(cloneScale);
    clone.parametric.addParameter(cloneOpacity);
  }

  // Left and right edges are copied by separate calls, left first. An exception in the first call
  // means the second does not run.
  void cloneEdges() {
    EdgeModifiableUtil::cloneLeftEdgeModifications(clone.edges.get(), &clone.parametric,
                                                   source.edges.get());
    EdgeModifiableUtil::cloneRightEdgeModifications(clone.edges.get(), &clone.parametric,
                                                    source.edges.get());
  }

  EdgeUtilHolder source{project, 50};
  EdgeUtilHolder clone{project, 50};
  std::shared_ptr<LeftParameter<double>> sourceOpacity = parameter("opacity");
  std::shared_ptr<LeftParameter<double>> sourceScale = parameter("scale");
  std::shared_ptr<LeftParameter<double>> cloneOpacity = parameter("opacity");
  std::shared_ptr<LeftParameter<double>> cloneScale = parameter("scale");
};

TEST_F(EdgeModCloneTest, RebindsToTheClonesParametersAndCopiesEffectiveLengths) {
  // The function is given auxiliary info so that the copy can be checked for carrying it. The
  // object is kept, because the test compares its XML with that of the copy at the end.
  auto rotate = std::make_unique<RotateFunc>(3);
  rotate->setAuxInfo(AuxEdgeModInfo());
  source.edges->addLeftEdgeModification("fade", EdgeModification(sourceOpacity, FadeInFunc()));
  source.edges->addLeftEdgeModification("fade", EdgeModification(sourceScale, *rotate));
  source.edges->setLeftEdgeModificationLength("fade", 30);
  source.edges->setRightEdgeModificationLength("fade", 30);
  source.edges->addRightEdgeModification("out", EdgeModification(sourceScale, FadeOutFunc()));
  // 12 is below half of 50 and "out" has no left length, so this one is carried over without
  // clamping.
  source.edges->setRightEdgeModificationLength("out", 12);
  // The clone lives on another scale of parameter time: lengths are carried in parametric
  // time and stored in the clone's parameter time.
  clone.parametric.setScale(3);

  cloneEdges();

  // Both names must arrive, "out" included, although it holds something on the right edge only.
  EXPECT_EQ(*clone.edges->edgeModGroupNames(), (std::vector<std::string>{"fade", "out"}));
  auto const left = clone.edges->leftEdgeModifications("fade");
  ASSERT_EQ(left.size(), 2U);
  EXPECT_EQ(left[0].parameter(), cloneOpacity);
  EXPECT_EQ(left[0].func().ident(), "FadeInFunc");
  EXPECT_EQ(left[1].parameter(), cloneScale);
  // The cast to a reference throws if the copied function is of another type, so a copy that lost
  // its concrete type fails here.
  auto const& rebound = dynamic_cast<RotateFunc const&>(left[1].func());
  ASSERT_NE(rebound.auxInfo(), nullptr);
  // Comparing the written text covers the number of rotations and whatever else the function
  // writes.
  EXPECT_EQ(testing::writeXml(rebound), testing::writeXml(*rotate));
  // Clamped by the source's duration: 25 each.
  EXPECT_EQ(clone.edges->leftEdgeModificationLength("fade"), 25);
  EXPECT_EQ(clone.edges->rightEdgeModificationLength("fade"), 25);
  // With a duration of 1000 a stored 30 would show again. Reading 25 proves that the clamped value
  // was copied, not the length set on the source.
  clone.parametric.setDuration(1000);
  EXPECT_EQ(clone.edges->leftEdgeModificationLength("fade"), 25);

  // A group on the right edge only reaches the clone's left edge with length 0.
  auto const right = clone.edges->rightEdgeModifications("out");
  ASSERT_EQ(right.size(), 1U);
  EXPECT_EQ(right[0].parameter(), cloneScale);
  // Set as 12 of parametric time, stored by the clone as 36 at scale 3, and read back as 12.
  EXPECT_EQ(clone.edges->rightEdgeModificationLength("out"), 12);
  EXPECT_TRUE(clone.edges->leftEdgeModifications("out").empty());
  EXPECT_EQ(clone.edges->leftEdgeModificationLength("out"), 0);

  // The source is untouched.
  EXPECT_EQ(source.edges->leftEdgeModifications("fade")[0].parameter(), sourceOpacity);
}

TEST_F(EdgeModCloneTest, ANameTheCloneLacksStopsTheTransfer) {
  source.edges->addLeftEdgeModification("a", EdgeModification(sourceScale, FadeInFunc()));
  source.edges->addLeftEdgeModification("b", EdgeModification(sourceOpacity, FadeInFunc()));
  // No parameter of the clone is called "blur", so the lookup gives null and the add is refused
  // with the message for a null parameter.
  source.edges->addLeftEdgeModification("b", EdgeModification(parameter("blur"), FadeInFunc()));
  try {
    cloneEdges();
    FAIL() << "no exception";
  } catch (OrvantaException const& e) {
    EXPECT_STREQ(e.what(), "trying to add an edge mod with a null parameter ");
  }
  // What was added before stays.
  EXPECT_EQ(clone.edges->leftEdgeModifications("a").size(), 1U);
  // Group "a" was finished and "b" had got as far as "opacity" when the transfer stopped. Nothing
  // is rolled back, so a caller that catches the exception is left with a partly filled clone.
  ASSERT_EQ(clone.edges->leftEdgeModifications("b").size(), 1U);
  EXPECT_EQ(clone.edges->leftEdgeModifications("b")[0].parameter(), cloneOpacity);
}

TEST_F(EdgeModifiableUtilTest, DoubleParamWithNameTakesTheFirstDoubleOfThatName) {
  auto const first = parameter("opacity");
  auto const second = parameter("opacity");
  auto const counted = std::make_shared<LeftParameter<int>>(project, "count", nullptr);
  auto const doubleCount = parameter("count");
  FakeTimedParametric owner(project, 10);
  // An owner may list a null parameter. It stands first here, so each lookup below has to step
  // over it.
  owner.addParameter(nullptr);
  // The int parameter "count" comes before the double of the same name, so the search has to go on
  // past a match of the wrong type.
  owner.addParameter(counted);
  owner.addParameter(first);
  owner.addParameter(second);
  owner.addParameter(doubleCount);

  EXPECT_EQ(EdgeModifiableUtil::doubleParamWithName(&owner, "opacity"), first);
  // Names are compared whole and with their case: neither "Opacity" nor the shortened "opacit"
  // finds anything.
  EXPECT_EQ(EdgeModifiableUtil::doubleParamWithName(&owner, "Opacity"), nullptr);
  EXPECT_EQ(EdgeModifiableUtil::doubleParamWithName(&owner, "opacit"), nullptr);
  // A parameter of another value type does not match.
  EXPECT_EQ(EdgeModifiableUtil::doubleParamWithName(&owner, "count"), doubleCount);

  FakeTimedParametric onlyInt(project, 10);
  onlyInt.addParameter(counted);
  EXPECT_EQ(EdgeModifiableUtil::doubleParamWithName(&onlyInt, "count"), nullptr);
  // When no parameter matches, rebinding does not throw. It returns a modification with a null
  // parameter and the function kept, and leaves the refusal to the set it is added to.
  EdgeModification const rebound = EdgeModifiableUtil::rebindEdgeModification(
      &onlyInt, EdgeModification(doubleCount, FadeOutFunc()));
  EXPECT_EQ(rebound.parameter(), nullptr);
  EXPECT_EQ(rebound.func().ident(), "FadeOutFunc");
}

TEST_F(EdgeModifiableUtilTest, VectorNodeParamWithNameFollowsTheDottedPath) {
  // shape (width, inner.x) with the children other (x) and inner (x), in that order.
  auto const named = [&](std::string const& name) {
    return refcount_ptr<VectorNode>(VectorNode::create(project, "g", name));
  };
  auto const root = named("shape");
  auto const other = named("other");
  auto const inner = named("inner");
  auto const rootWidth = parameter("width");
  // The dot is part of this parameter's own name, which makes it compete with the path to
  // parameter "x" of the child "inner".
  auto const rootInnerX = parameter("inner.x");
  auto const innerX = parameter("x");
  auto const otherX = parameter("x");
  root->addParameter<double>(rootWidth);
  root->addParameter<double>(rootInnerX);
  other->addParameter<double>(otherX);
  inner->addParameter<double>(innerX);
  // "other" is added before "inner", and both have an "x", so the order of the children decides
  // which one a bare "x" finds.
  root->addChild(other.get());
  root->addChild(inner.get());

  // A null node stands for a lookup that must find nothing, in which case the parameter must be
  // null too.
  struct Lookup {
    std::string name;
    VectorNode const* node;
    std::shared_ptr<Parameter<double> const> parameter;
  };
  // For "shape.inner.x" the root's name comes off and "inner.x" matches the root's own parameter
  // before any child is asked. For "shape.shape.width" just one "shape." comes off, and no
  // parameter or child answers to the rest.
  for (Lookup const& c : std::vector<Lookup>{
           {"shape.width", root.get(), rootWidth},
           {"width", root.get(), rootWidth},
           {"shape.other.x", other.get(), otherX},
           {"shape.inner.x", root.get(), rootInnerX},
           {"x", other.get(), otherX},
           {"shape.shape.width", nullptr, nullptr},
           {"missing", nullptr, nullptr},
       }) {
    // The result pairs the parameter with the node that owns it, so a caller can tell which node
    // of the tree matched.
    auto const [node, found] =
        EdgeModifiableUtil::vectorNodeParamWithName(refcount_ptr<VectorNode const>(root), c.name);
    EXPECT_EQ(node.get(), c.node) << c.name;
    EXPECT_EQ(found, c.parameter) << c.name;
  }
}

// A node listed many times, in one list or in several, is searched once for a name: below, the
// lowest nine nodes of a chain at the nesting limit are listed four times in the one above (as
// many as the bound on a tree's entries allows), so that a search per entry would take 4^9
// steps to the deepest node.
TEST_F(EdgeModifiableUtilTest, VectorNodeParamWithNameSearchesANodeListedManyTimesOnce) {
  constexpr int kListings = 4;
  constexpr int kListedLevels = 9;
  std::vector<refcount_ptr<VectorNode>> levels;
  for (int level = 0; level < kMaxVectorNodeNesting; ++level) {
    levels.emplace_back(VectorNode::create(project, "g", std::string("n")));
    if (level > 0) {
      // The condition holds for the last nine levels, which are added to their parent four times
      // each; the levels above are added once. One search per entry would reach the deepest node
      // 4^9 = 262144 times.
      int const listings = level >= kMaxVectorNodeNesting - kListedLevels ? kListings : 1;
      for (int listing = 0; listing < listings; ++listing) {
        levels[level - 1]->addChild(levels[level].get());
      }
    }
  }
  auto const deepestX = parameter("x");
  // Only the deepest node has a parameter, so a search has to pass through every level that is
  // listed repeatedly.
  levels.back()->addParameter<double>(deepestX);
  refcount_ptr<VectorNode const> const root(levels.front());

  // A missing name is the costliest case, since no match ends the search early.
  auto const [missingNode, missing] = EdgeModifiableUtil::vectorNodeParamWithName(root, "y");
  EXPECT_EQ(missingNode, nullptr);
  EXPECT_EQ(missing, nullptr);
  // The path names two levels called "n", yet the match lies at the bottom of the chain: the rest
  // of the name, "x", is also looked for in nodes the path does not spell out.
  auto const [node, found] = EdgeModifiableUtil::vectorNodeParamWithName(root, "n.n.x");
  EXPECT_EQ(node.get(), levels.back().get());
  EXPECT_EQ(found, deepestX);
}

// A parametric object drawn from a tree of vector nodes, as a callout is.
class TreeHolder : public FakeTimedParametric, public VectorNodeTreeHolder {
 public:
  // The tree attribute exists from the start but has no node set, so a lookup can meet a holder
  // whose tree is still empty.
  explicit TreeHolder(std::shared_ptr<FakeProject> const& project)
      : FakeTimedParametric(project, 10),
        tree_(std::make_shared<VectorNodeAttribute>(nullptr, project)) {}

  std::shared_ptr<VectorNodeAttribute const> vectorNode() const override { return tree_; }
  // Gives a test write access to the attribute, which `vectorNode` exposes as const only.
  VectorNodeAttribute& tree() { return *tree_; }

 private:
  std::shared_ptr<VectorNodeAttribute> tree_;
};

TEST_F(EdgeModifiableUtilTest, DoubleParamWithNameLooksInTheTreeOfAHolderDrawnFromOne) {
  // Hides the fixture's member of the same name; the rest of the test works on this one.
  TreeHolder holder(project);
  auto const own = parameter("width");
  holder.addParameter(own);
  // With no root set yet, the lookup has to return null instead of following a missing node.
  EXPECT_EQ(EdgeModifiableUtil::doubleParamWithName(&holder, "shape.width"), nullptr);

  refcount_ptr<VectorNode> const root(VectorNode::create(project, "g", std::string("shape")));
  auto const treeWidth = parameter("width");
  root->addParameter<double>(treeWidth);
  holder.tree().setValue(refcount_ptr<VectorNode const>(root));
  // The holder's own parameters come first; the tree answers the rest, by its dotted path.
  EXPECT_EQ(EdgeModifiableUtil::doubleParamWithName(&holder, "width"), own);
  // The holder's own parameters are named "width" only, so the dotted name falls through to the
  // tree, where "shape" is the root and "width" its parameter.
  EXPECT_EQ(EdgeModifiableUtil::doubleParamWithName(&holder, "shape.width"), treeWidth);
  EXPECT_EQ(EdgeModifiableUtil::doubleParamWithName(&holder, "shape.height"), nullptr);
  // The old parameter's name is itself the dotted path. Rebinding looks up that name, so it lands
  // on the parameter inside the tree and not on the holder's own "width".
  EdgeModification const rebound = EdgeModifiableUtil::rebindEdgeModification(
      &holder, EdgeModification(parameter("shape.width"), FadeInFunc()));
  EXPECT_EQ(rebound.parameter(), treeWidth);
}

}  // namespace
}  // namespace Orvanta
