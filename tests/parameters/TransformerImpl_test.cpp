/*
 * Pins down how five groups of three keyframed dimensions become one 4x4 matrix, and how those
 * groups are made, copied, listed and written as XML. Tests set keyframes through the non-const
 * accessors and read the matrix through a fake parametric, whose offset turns parametric time into
 * the time at which the dimensions are read. With points as columns, the expected matrices are
 * translation · rotation · scale · shear · (minus the anchor). Groups and their dimensions come
 * into being when first asked for, so several tests depend on what was asked for earlier and
 * require that neither text nor matrix shows the difference.
 */
#include "orvanta/parameters/TransformerImpl.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/Parametric.h"
#include "support/media/FixedScalar.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/parameters/FakeParametric.h"
#include "support/parameters/GeometryNear.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlCheck.h"
#include "support/threads/ReadTogether.h"

namespace Orvanta {
namespace {

using testing::FixedScalar;
using testing::freshTransformerXml;
using testing::matrixNear;
using testing::pointNear;

// Rotations are keyframed in radians: kPi / 2 about the third axis gives the quarter turn ((0, -1,
// 0), (1, 0, 0), (0, 0, 1)) in the copy test.
constexpr double kPi = std::numbers::pi;

// The sixteen numbers are read row by row, so the translation stands in the last column, at
// indices 3, 7 and 11.
TransformMatrix matrix(std::array<double, 16> const& rows) {
  return TransformMatrix(rows);
}

// Sets the keyframe at `time` of each of `group`'s three dimensions (replacing the one there).
void keyFrames(VectorParam& group, RationalTime time, std::array<double, 3> const& values) {
  for (int i = 0; i < 3; ++i) {
    // A fresh dimension already has a keyframe at 0, so a call for time 0 changes that one's
    // value, while a first call for time 10 adds a keyframe with a lead-in of 0.
    if (group.at(i)->hasKeyFrameAtTime(time)) {
      group.at(i)->setKeyFrameValue(time, values[static_cast<std::size_t>(i)]);
    } else {
      group.at(i)->setKeyFrame(time, values[static_cast<std::size_t>(i)], 0);
    }
  }
}

class TransformerImplTest : public ::testing::Test {
 protected:
  TransformerImplTest() { shiftedByFive.parameterOffset = 5; }

  // Declared first because members are initialized in this order, and the transformer and both
  // parametrics are built from it.
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
  TransformerImpl transformer{project, nullptr};
  // Parameter time = parametric time, and parametric time + 5.
  testing::FakeParametric sameTime{project};
  testing::FakeParametric shiftedByFive{project};
};

TEST_F(TransformerImplTest, AFreshTransformerIsTheIdentityHeldByOneKeyFrameAtZeroPerDimension) {
  struct Group {
    std::shared_ptr<VectorParam const> group;
    std::string name;
    double value;
  };
  for (Group const& g :
       {Group{transformer.translation(), "translation", 0.0},
        Group{transformer.rotation(), "rotation", 0.0}, Group{transformer.shear(), "shear", 0.0},
        Group{transformer.scale(), "scale", 1.0}, Group{transformer.anchor(), "anchor", 0.0}}) {
    EXPECT_EQ(g.group->identAttribute()->value(), g.name);
    ASSERT_EQ(g.group->numDimensions(), 3) << g.name;
    for (int i = 0; i < 3; ++i) {
      auto const dimension = g.group->at(i);
      EXPECT_EQ(dimension->name(), g.name + std::to_string(i));
      // One keyframe and not none: a dimension without any makes the whole transform throw, as a
      // later test shows, so a fresh transformer could not be read at all.
      EXPECT_EQ(*dimension->keyFrameTimes(), std::vector<RationalTime>{RationalTime(0)});
      EXPECT_EQ(dimension->keyFrameAtTime(0)->leadInLength(), RationalTime(0));
      EXPECT_EQ(dimension->valueAtTime(0), g.value) << dimension->name();
    }
  }
  // Before, on, between whole units and far after the single keyframe, the value is the same.
  // Exact equality holds here because the sine and cosine of 0 are exactly 0 and 1, so nothing is
  // rounded.
  for (SafeRational const time :
       {SafeRational(-7), SafeRational(0), SafeRational(1, 3), SafeRational(1000000)}) {
    EXPECT_EQ(transformer.calcTransformAtTime(&sameTime, time), TransformMatrix()) << time;
  }
}

// Keyframes at 0 and 10, read at both and half-way:
//   translation (1, 2, 3) -> (11, 2, -7)      rotation (0, 0, 0) -> (π, π, π)
//   scale (1, 1, 1) -> (3, 5, 7)              shear (0, 0, 0) -> (1, 0.5, -1)
//   anchor (1, 1, 0) throughout.
// At 5 every rotation is a quarter turn: Rx · Ry · Rz = ((0,0,1), (0,-1,0), (1,0,0)), which
// tells the order of the three turns apart, as S(2,3,4) · Sh(0.5,0.25,-0.5) tells scale and
// shear apart. At 10 the three half turns make the identity.
class KeyFramedTransform : public TransformerImplTest {
 protected:
  // Rotation, scale and shear need no call for time 0, since the fresh keyframe there already
  // holds the wanted 0 or 1. The anchor gets no second keyframe and so keeps (1, 1, 0) at all the
  // times read.
  KeyFramedTransform() {
    keyFrames(*transformer.nonConstTranslation(), 0, {1, 2, 3});
    keyFrames(*transformer.nonConstTranslation(), 10, {11, 2, -7});
    keyFrames(*transformer.nonConstRotation(), 10, {kPi, kPi, kPi});
    keyFrames(*transformer.nonConstScale(), 10, {3, 5, 7});
    keyFrames(*transformer.nonConstShear(), 10, {1, 0.5, -1});
    keyFrames(*transformer.nonConstAnchor(), 0, {1, 1, 0});
  }

  // With rotation, scale and shear at identity, the last column is the translation less the
  // anchor: (1, 2, 3) - (1, 1, 0) = (0, 1, 3).
  TransformMatrix const atZero = matrix({1, 0, 0, 0,  //
                                         0, 1, 0, 1,  //
                                         0, 0, 1, 3,  //
                                         0, 0, 0, 1});
  // Scale times shear is ((2, 1, 0.5), (0, 3, -1.5), (0, 0, 4)); the rotation swaps its first and
  // third rows and negates the second. That matrix takes the anchor (1, 1, 0) to (0, -3, 3), and
  // the translation (6, 2, -2) less this gives the last column (6, 5, -5).
  TransformMatrix const atFive = matrix({0, 0, 4, 6,     //
                                         0, -3, 1.5, 5,  //
                                         2, 1, 0.5, -5,  //
                                         0, 0, 0, 1});
  // The rotation drops out, leaving scale times shear: the first row is 3 · (1, 1, 0.5), the
  // second 5 · (0, 1, -1). The anchor goes to (6, 5, 0), and (11, 2, -7) less this is (5, -3, -7).
  TransformMatrix const atTen = matrix({3, 3, 1.5, 5,  //
                                        0, 5, -5, -3,  //
                                        0, 0, 7, -7,   //
                                        0, 0, 0, 1});
};

TEST_F(KeyFramedTransform, ComposesTheFiveGroupsAtKeyFramedTimes) {
  struct Case {
    Parametric const* parametric;
    SafeRational time;
    // A reference to one of the fixture's matrices, which outlive the loop.
    TransformMatrix const& expected;
  };
  // Each dimension is read at the parametric's parameter time: 0 of the shifted one is 5.
  for (Case const& c :
       {Case{&sameTime, -3, atZero}, Case{&sameTime, 0, atZero}, Case{&sameTime, 5, atFive},
        Case{&sameTime, 10, atTen}, Case{&sameTime, 20, atTen}, Case{&shiftedByFive, -5, atZero},
        Case{&shiftedByFive, 0, atFive}, Case{&shiftedByFive, 5, atTen}}) {
    // The times -3 and 20 lie outside the keyframes and show the nearest one's values, not an
    // extrapolation. The comparison allows a tolerance because kPi is rounded, so its sine is not
    // exactly 0.
    EXPECT_TRUE(matrixNear(transformer.calcTransformAtTime(c.parametric, c.time), c.expected))
        << "at " << c.time;
  }
}

TEST_F(KeyFramedTransform, GivenScaleOrTranslationReplacesThatGroup) {
  // The given scale stands in place of the keyframed (2, 3, 4), while the other groups are still
  // read at 5. Rotation times shear alone takes the anchor to (0, -1, 1.5), so the last column
  // becomes (6, 2, -2) - (0, -1, 1.5) = (6, 3, -3.5).
  std::array<double, 3> const unitScale{1, 1, 1};
  EXPECT_TRUE(matrixNear(transformer.calcTransformAtTimeWithScale(&sameTime, 5, unitScale),
                         matrix({0, 0, 1, 6,          //
                                 0, -1, 0.5, 3,       //
                                 1, 0.5, 0.25, -3.5,  //
                                 0, 0, 0, 1})));
  // A translation of zero does not clear the last column: minus the transformed anchor remains,
  // -(0, -3, 3) = (0, 3, -3). The rest of the matrix equals `atFive`.
  std::array<double, 3> const noTranslation{0, 0, 0};
  EXPECT_TRUE(
      matrixNear(transformer.calcTransformAtTimeWithTranslation(&sameTime, 5, noTranslation),
                 matrix({0, 0, 4, 0,     //
                         0, -3, 1.5, 3,  //
                         2, 1, 0.5, -3,  //
                         0, 0, 0, 1})));
  // The time is taken as n/1 of the parametric given.
  EXPECT_TRUE(matrixNear(transformer.calcTransformAtTimeWithTranslation(
                             &shiftedByFive, 5, std::array<double, 3>{11, 2, -7}),
                         atTen));
}

TEST_F(TransformerImplTest, TheAnchorIsWhereTheTranslationPutsIt) {
  keyFrames(*transformer.nonConstTranslation(), 0, {10, 20, 0});
  keyFrames(*transformer.nonConstAnchor(), 0, {5, 5, 0});
  TransformMatrix const m = transformer.calcTransformAtTime(&sameTime, 0);
  // The anchor is taken away before anything else and the translation added last, so (5, 5, 0)
  // goes through the origin to (10, 20, 0). The point (6, 7, 1) is (1, 2, 1) away from the anchor
  // and, with no turn or scale, lands as far from (10, 20, 0).
  EXPECT_TRUE(pointNear(m * Point(5, 5, 0), Point(10, 20, 0)));
  EXPECT_TRUE(pointNear(m * Point(6, 7, 1), Point(11, 22, 1)));
}

TEST_F(TransformerImplTest, ADimensionWithoutKeyFramesMakesTheTransformThrow) {
  // Takes away the one keyframe that a fresh dimension has. There is no fallback to the identity
  // value: the absence is an error, in contrast to a dimension not made yet.
  transformer.nonConstShear()->at(2)->removeKeyFrame(0);
  EXPECT_THROW(transformer.calcTransformAtTime(&sameTime, 0), KeyFrameException);
  std::array<double, 3> const values{1, 1, 1};
  // Giving the scale does not get round the error, as the shear is still read from its keyframes.
  EXPECT_THROW(transformer.calcTransformAtTimeWithScale(&sameTime, 0, values), KeyFrameException);
}

TEST_F(TransformerImplTest, NonConstAccessorsHandOutTheSameGroups) {
  // These compare pointers, not values. An edit made through the non-const accessor is seen by the
  // transform because both accessors lead to the one group, whichever of them is called first.
  EXPECT_EQ(transformer.nonConstTranslation(), transformer.translation());
  EXPECT_EQ(transformer.nonConstRotation(), transformer.rotation());
  EXPECT_EQ(transformer.nonConstShear(), transformer.shear());
  EXPECT_EQ(transformer.nonConstScale(), transformer.scale());
  EXPECT_EQ(transformer.nonConstAnchor(), transformer.anchor());
}

TEST_F(TransformerImplTest, ACopyHasItsOwnGroups) {
  keyFrames(*transformer.nonConstTranslation(), 0, {4, 5, 6});
  TransformerImpl copy(transformer);
  // Different groups are not enough: the dimensions inside must differ as well, or an edit of the
  // copy would reach the original through them.
  EXPECT_NE(copy.translation(), transformer.translation());
  EXPECT_NE(copy.anchor(), transformer.anchor());
  EXPECT_NE(copy.scale()->at(0), transformer.scale()->at(0));
  EXPECT_EQ(copy.calcTransformAtTime(&sameTime, 3), transformer.calcTransformAtTime(&sameTime, 3));

  // Edits the copy alone. The original's third rotation dimension must keep its single keyframe,
  // and its matrix at 10 must stay a pure translation.
  keyFrames(*copy.nonConstRotation(), 10, {0, 0, kPi / 2});
  EXPECT_EQ(copy.rotation()->at(2)->numKeyFrames(), 2);
  EXPECT_EQ(transformer.rotation()->at(2)->numKeyFrames(), 1);
  EXPECT_TRUE(matrixNear(copy.calcTransformAtTime(&sameTime, 10), matrix({0, -1, 0, 4,  //
                                                                          1, 0, 0, 5,   //
                                                                          0, 0, 1, 6,   //
                                                                          0, 0, 0, 1})));
  EXPECT_EQ(transformer.calcTransformAtTime(&sameTime, 10), TransformMatrix::translate(4, 5, 6));
}

TEST_F(TransformerImplTest, SetScalableReachesAllFifteenDimensions) {
  // With an owner of scalar 2, a time less than half a unit before a keyframe shows that
  // keyframe's value; without one, the blend.
  FixedScalar const owner(2);
  // The owner reaches one transformer through the constructor and the other through `setScalable`;
  // the loop then expects the same of both. Both are given its address, so it is declared before
  // them and outlives them.
  TransformerImpl built(project, &owner);
  TransformerImpl set(project, nullptr);
  set.setScalable(&owner);
  for (TransformerImpl* t : {&built, &set}) {
    for (auto const& group : {t->nonConstTranslation(), t->nonConstRotation(), t->nonConstShear(),
                              t->nonConstScale(), t->nonConstAnchor()}) {
      for (int i = 0; i < 3; ++i) {
        auto const dimension = group->at(i);
        // Scale starts at 1 and the other groups at 0, so the expected values are taken relative
        // to the start.
        double const start = dimension->valueAtTime(0);
        dimension->setKeyFrame(10, start + 40, 0);
        // 39/4 is a quarter of a unit before the keyframe at 10, so its value shows, where the
        // blend would give start + 39. 15/2 is too far away and blends: start + 40 · 0.75 = start
        // + 30.
        EXPECT_EQ(dimension->valueAtTime(RationalTime(39, 4)), start + 40) << dimension->name();
        EXPECT_EQ(dimension->valueAtTime(RationalTime(15, 2)), start + 30) << dimension->name();
      }
    }
  }
  // A null owner brings the plain blend back, for dimensions already made too: the anchor runs
  // from 0 to 40, and 40 · 0.975 = 39.
  built.setScalable(nullptr);
  EXPECT_EQ(built.anchor()->at(2)->valueAtTime(RationalTime(39, 4)), 39.0);
}

TEST_F(TransformerImplTest, ParametersListTheFifteenDimensionsInOrder) {
  Parametric::ParameterVector parameters(project);
  // An entry put in beforehand shows that the call appends and leaves the list's earlier contents
  // alone.
  auto const before = std::make_shared<InterpolatingParam<double>>(project, "before", nullptr);
  parameters.push_back(before);
  Transformer::addTransformerParametersToParameters(&transformer, &parameters);

  std::vector<std::string> names;
  for (auto const& parameter : parameters) {
    names.push_back(parameter->name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"before", "translation0", "translation1",
                                             "translation2", "rotation0", "rotation1", "rotation2",
                                             "shear0", "shear1", "shear2", "scale0", "scale1",
                                             "scale2", "anchor0", "anchor1", "anchor2"}));
  // Names alone could match on copies; the list has to hold the transformer's own dimensions. The
  // last index is 1 for the earlier entry, 12 for the four groups before the anchor, and 2 within
  // it.
  EXPECT_EQ(parameters[1], transformer.translation()->at(0));
  EXPECT_EQ(parameters[15], transformer.anchor()->at(2));
}

std::string transformerXml(TransformerImpl const& transformer, int indentation) {
  std::ostringstream out;
  {
    // The inner block ends the options before the text is taken from the stream. Each call makes
    // its own options, and the identifiers start at 1 again, which lets the texts of two calls be
    // compared directly.
    XMLOptions options(out);
    transformer.genXMLForTransformer(options, indentation);
  }
  EXPECT_TRUE(testing::parsesAsXml(out.str()));
  return out.str();
}

TEST_F(TransformerImplTest, XmlOfAFreshTransformer) {
  // Identifiers run in the order of writing, one for a group and then one for each of its
  // dimensions, so the groups get 1, 5, 9, 13 and 17.
  std::string const expected =
      "<Transformer>\n"
      " <VectorParam id=\"1\"  name=\"translation\">\n"
      "  <InterpolatingParam id=\"2\" interp=\"linr\" value=\"0\"  />\n"
      "  <InterpolatingParam id=\"3\" interp=\"linr\" value=\"0\"  />\n"
      "  <InterpolatingParam id=\"4\" interp=\"linr\" value=\"0\"  />\n"
      " </VectorParam>\n"
      " <VectorParam id=\"5\"  name=\"rotation\">\n"
      "  <InterpolatingParam id=\"6\" interp=\"linr\" value=\"0\"  />\n"
      "  <InterpolatingParam id=\"7\" interp=\"linr\" value=\"0\"  />\n"
      "  <InterpolatingParam id=\"8\" interp=\"linr\" value=\"0\"  />\n"
      " </VectorParam>\n"
      " <VectorParam id=\"9\"  name=\"shear\">\n"
      "  <InterpolatingParam id=\"10\" interp=\"linr\" value=\"0\"  />\n"
      "  <InterpolatingParam id=\"11\" interp=\"linr\" value=\"0\"  />\n"
      "  <InterpolatingParam id=\"12\" interp=\"linr\" value=\"0\"  />\n"
      " </VectorParam>\n"
      " <VectorParam id=\"13\"  name=\"scale\">\n"
      "  <InterpolatingParam id=\"14\" interp=\"linr\" value=\"1\"  />\n"
      "  <InterpolatingParam id=\"15\" interp=\"linr\" value=\"1\"  />\n"
      "  <InterpolatingParam id=\"16\" interp=\"linr\" value=\"1\"  />\n"
      " </VectorParam>\n"
      " <VectorParam id=\"17\"  name=\"anchor\">\n"
      "  <InterpolatingParam id=\"18\" interp=\"linr\" value=\"0\"  />\n"
      "  <InterpolatingParam id=\"19\" interp=\"linr\" value=\"0\"  />\n"
      "  <InterpolatingParam id=\"20\" interp=\"linr\" value=\"0\"  />\n"
      " </VectorParam>\n"
      "</Transformer>\n";
  EXPECT_EQ(transformerXml(transformer, 0), expected);

  // One level deeper, every line starts with one more blank.
  std::string indented;
  std::istringstream lines(expected);
  // `getline` drops the line's end, so it is put back together with the extra blank.
  for (std::string line; std::getline(lines, line);) {
    indented += " " + line + "\n";
  }
  EXPECT_EQ(transformerXml(transformer, 1), indented);

  // The fixture that the media and track tests build their expected texts from says the same.
  EXPECT_EQ(freshTransformerXml(1, 0), expected);
  EXPECT_EQ(freshTransformerXml(1, 1), indented);
}

// A group nobody asked for is written as the made group: made now, one by one, the groups
// change nothing in the text, identifiers included, at any depth (deep lines are long).
TEST_F(TransformerImplTest, GroupsMadeLateWriteWhatTheyWroteBefore) {
  // These three texts must be taken before any accessor is called, since a call would make a group
  // and spoil the baseline.
  std::string const unmade = transformerXml(transformer, 2);
  std::string const unmadeDeep = transformerXml(transformer, 150);
  std::string const unmadeDeeper = transformerXml(transformer, 600);
  // Called for its effect alone: asking for the group makes it. Two groups are made first and the
  // rest after, so that a mixture of made and unmade groups is written in between.
  transformer.scale();
  transformer.nonConstTranslation();
  EXPECT_EQ(transformerXml(transformer, 2), unmade);
  transformer.rotation();
  transformer.shear();
  transformer.anchor();
  EXPECT_EQ(transformerXml(transformer, 2), unmade);
  EXPECT_EQ(transformerXml(transformer, 150), unmadeDeep);
  EXPECT_EQ(transformerXml(transformer, 600), unmadeDeeper);
  EXPECT_EQ(transformer.calcTransformAtTime(&sameTime, 7), TransformMatrix());
  // So do the dimensions of a made group, made one by one.
  transformer.scale()->at(1);
  transformer.nonConstTranslation()->at(2);
  EXPECT_EQ(transformerXml(transformer, 2), unmade);
  for (auto const& group : {transformer.translation(), transformer.rotation(), transformer.shear(),
                            transformer.scale(), transformer.anchor()}) {
    for (int i = 0; i < group->numDimensions(); ++i) {
      group->at(i);
    }
  }
  EXPECT_EQ(transformerXml(transformer, 2), unmade);
  EXPECT_EQ(transformerXml(transformer, 150), unmadeDeep);
  EXPECT_EQ(transformer.calcTransformAtTime(&sameTime, 7), TransformMatrix());
}

// A transform read from made groups whose dimensions are partly made: the made, edited
// dimension gives its keyframes, the others their identity values.
TEST_F(TransformerImplTest, APartlyMadeGroupReadsItsMadeAndItsUnmadeDimensions) {
  // Asks for the first scale dimension and no other, so a 2 replaces the first 1 of the diagonal.
  // The other two keep 1, and the groups never asked for add nothing.
  transformer.nonConstScale()->at(0)->setKeyFrameValue(0, 2);
  EXPECT_EQ(transformer.calcTransformAtTime(&sameTime, 3),
            matrix({2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

// Readers that ask for a group at once all get the one group, made once.
TEST_F(TransformerImplTest, ConcurrentFirstRequestsGetOneGroup) {
  TransformerImpl const& reader = transformer;
  // This has to be the first request for the translation. An earlier one would leave the group
  // already made, and the eight readers would have nothing to compete for.
  auto const groups =
      testing::readTogether(*project->mutex(), 8, [&] { return reader.translation(); });
  ASSERT_NE(groups.front(), nullptr);
  for (auto const& seen : groups) {
    EXPECT_EQ(seen, groups.front());
  }
  EXPECT_EQ(reader.translation(), groups.front());
  EXPECT_EQ(groups.front()->at(1)->name(), "translation1");

  // So do readers that ask for a group's dimension at once.
  auto const shear = reader.shear();
  // The shear group itself exists by now, but its dimension 2 does not, so here the readers
  // compete for the making of the dimension.
  auto const dimensions = testing::readTogether(*project->mutex(), 8, [&] { return shear->at(2); });
  for (auto const& seen : dimensions) {
    EXPECT_EQ(seen, dimensions.front());
  }
  EXPECT_EQ(shear->at(2), dimensions.front());
  EXPECT_EQ(dimensions.front()->name(), "shear2");
}

// A copy made while some groups are unmade writes the original's text; the groups it makes
// later are its own.
TEST_F(TransformerImplTest, ACopyOfPartlyMadeGroupsWritesTheSameAndMakesItsOwnLater) {
  // Makes the rotation group in the original and leaves the other four unmade, so the copy has to
  // carry over both states.
  keyFrames(*transformer.nonConstRotation(), 10, {0, 0, kPi / 2});
  TransformerImpl copy(transformer);
  EXPECT_EQ(transformerXml(copy, 0), transformerXml(transformer, 0));
  EXPECT_NE(copy.scale(), transformer.scale());
  // Doubles the copy's scale at 0. The original stays the identity there, as its rotation at 0 is
  // still zero and its turn comes with the keyframe at 10.
  keyFrames(*copy.nonConstScale(), 0, {2, 2, 2});
  EXPECT_EQ(transformer.calcTransformAtTime(&sameTime, 0), TransformMatrix());
}

}  // namespace
}  // namespace Orvanta
