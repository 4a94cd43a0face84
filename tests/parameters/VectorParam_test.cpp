/*
 * Exercises a named group of keyframed dimensions: how they are named, indexed, listed, cloned,
 * given an owner and written as XML. The fixture builds groups without a starting value, whose
 * dimensions have no keyframes until a test sets some. One test builds a group with a value
 * instead; there a dimension is made when first asked for, with a keyframe at 0. Tests that clone
 * a group edit one side afterwards and read the other, so the order of cloning and editing matters
 * in them.
 */
#include "orvanta/parameters/VectorParam.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/parameters/Parametric.h"
#include "support/media/FixedScalar.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::FixedScalar;
using testing::writeXml;

class VectorParamTest : public ::testing::Test {
 protected:
  std::shared_ptr<VectorParam> group(int dimensions, std::string const& name,
                                     Scalable const* scalable = nullptr) {
    return std::make_shared<VectorParam>(project, dimensions, name, scalable);
  }

  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
};

std::vector<std::string> namesOf(VectorParam const& group) {
  std::vector<std::string> names;
  for (int i = 0; i < group.numDimensions(); ++i) {
    names.push_back(group.at(i)->name());
  }
  return names;
}

TEST_F(VectorParamTest, DimensionsAreNamedAfterTheGroupAndTheirIndex) {
  auto const scale = group(3, "scale");
  EXPECT_EQ(scale->identAttribute()->value(), "scale");
  EXPECT_EQ(namesOf(*scale), (std::vector<std::string>{"scale0", "scale1", "scale2"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(scale->at(i)->numKeyFrames(), 0);
  }

  // Two-digit indices show that the whole number is appended, not a single digit.
  auto const twelve = namesOf(*group(12, "p"));
  ASSERT_EQ(twelve.size(), 12u);
  EXPECT_EQ(twelve[9], "p9");
  EXPECT_EQ(twelve[10], "p10");
  EXPECT_EQ(twelve[11], "p11");

  EXPECT_EQ(group(0, "none")->numDimensions(), 0);
  // A negative count gives an empty group and does not throw.
  EXPECT_EQ(group(-2, "none")->numDimensions(), 0);
}

TEST_F(VectorParamTest, AnIndexOutsideTheDimensionsThrows) {
  auto const crop = group(4, "crop");
  VectorParam const& constCrop = *crop;
  // One below the range, the first index past the end of four, and one far beyond.
  for (int const index : {-1, 4, 1000}) {
    try {
      crop->at(index);
      // Reached just when `at` returned without throwing. The try block stands in for
      // `EXPECT_THROW` because the exception's index and text are checked as well.
      ADD_FAILURE() << index;
    } catch (IndexException const& e) {
      EXPECT_EQ(e.index(), index);
      EXPECT_EQ(std::string(e.what()), "Invalid index:" + std::to_string(index));
    }
    EXPECT_THROW(constCrop.at(index), IndexException) << index;
  }
  EXPECT_EQ(crop->at(3), constCrop.at(3));
}

TEST_F(VectorParamTest, AParametricListsTheDimensionsInOrder) {
  auto const crop = group(4, "crop");
  Parametric::ParameterVector parameters(project);
  // An empty group adds nothing, so the four entries counted below come from `crop` alone.
  Parametric::addVectorParamToParameters(group(0, "none"), &parameters);
  EXPECT_TRUE(parameters.empty());
  Parametric::addVectorParamToParameters(crop, &parameters);
  ASSERT_EQ(parameters.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(parameters[static_cast<std::size_t>(i)], crop->at(i));
  }
}

TEST_F(VectorParamTest, AVectorParamKeepsNoMetadata) {
  auto const anchor = group(3, "anchor");
  // The pointer is null, yet `metaData()` can still be called and gives an empty result.
  EXPECT_EQ(anchor->metaDataPtr(), nullptr);
  EXPECT_TRUE(anchor->metaData().empty());
}

TEST_F(VectorParamTest, ACloneHasItsOwnDimensionsWithTheSameNamesAndKeyFrames) {
  auto const source = group(2, "shear");
  source->at(0)->setKeyFrame(0, 1.5, 0);
  source->at(0)->setKeyFrame(10, 3.5, 2);
  source->at(1)->setKeyFrame(4, -2.0, 0);

  // The caller owns what `clone` returns, so it goes straight into a `unique_ptr`.
  std::unique_ptr<VectorParam> const copy(source->clone());
  EXPECT_EQ(copy->identAttribute()->value(), "shear");
  EXPECT_NE(copy->identAttribute(), source->identAttribute());
  EXPECT_EQ(namesOf(*copy), namesOf(*source));
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(copy->at(i), source->at(i));
    EXPECT_EQ(*copy->at(i)->keyFrameTimes(), *source->at(i)->keyFrameTimes());
  }
  EXPECT_EQ(copy->at(0)->valueAtTime(5), source->at(0)->valueAtTime(5));
  EXPECT_EQ(copy->at(0)->keyFrameAtTime(10)->leadInLength(), RationalTime(2));

  // Three separate changes to the copy, a value, an added keyframe and the name, each followed up
  // below on the source, which must still show 3.5, one keyframe and "shear".
  copy->at(0)->setKeyFrameValue(10, 7.0);
  copy->at(1)->setKeyFrame(8, 1.0, 0);
  copy->identAttribute()->setValue("renamed");
  EXPECT_EQ(source->at(0)->valueAtTime(10), 3.5);
  EXPECT_EQ(source->at(1)->numKeyFrames(), 1);
  EXPECT_EQ(source->identAttribute()->value(), "shear");
}

TEST_F(VectorParamTest, ACopyCarriesANameChangedThroughTheIdentAttribute) {
  auto const source = group(2, "shear");
  // Cloned before the renaming, so it must keep the old name, while the clone made afterwards
  // carries the new one.
  std::unique_ptr<VectorParam> const untouched(source->clone());
  source->identAttribute()->setValue("slant");
  EXPECT_EQ(source->identAttribute(), source->identAttribute());

  std::unique_ptr<VectorParam> const copy(source->clone());
  EXPECT_EQ(copy->identAttribute()->value(), "slant");
  EXPECT_EQ(untouched->identAttribute()->value(), "shear");
  EXPECT_EQ(group(1, "shear")->identAttribute()->value(), "shear");
  // The dimensions keep the names they got from the group's first name; renaming through the
  // attribute does not reach them.
  EXPECT_EQ(namesOf(*copy), (std::vector<std::string>{"shear0", "shear1"}));
}

TEST_F(VectorParamTest, SetScalableReachesEveryDimension) {
  // With an owner of scalar 2, a time less than half a unit before a keyframe shows that
  // keyframe's value.
  FixedScalar const owner(2);
  auto const built = group(2, "built", &owner);
  auto const set = group(2, "set");
  set->setScalable(&owner);
  for (auto const& g : {built, set}) {
    for (int i = 0; i < 2; ++i) {
      g->at(i)->setKeyFrame(0, 0.0, 0);
      g->at(i)->setKeyFrame(10, 10.0, 0);
      EXPECT_EQ(g->at(i)->valueAtTime(RationalTime(39, 4)), 10.0) << i;
      // 19/2 is exactly half a unit before the keyframe, which is not less than half, so the blend
      // shows. A quarter of a unit, as in the line above, is close enough to give 10.
      EXPECT_EQ(g->at(i)->valueAtTime(RationalTime(19, 2)), 9.5) << i;
    }
  }

  built->setScalable(nullptr);
  EXPECT_EQ(built->at(1)->valueAtTime(RationalTime(39, 4)), 9.75);
}

// A group made with a value makes each dimension when first asked for; a dimension not made
// is written, copied and given its owner as the made one would be.
TEST_F(VectorParamTest, AGroupMadeWithAValueMakesEachDimensionWhenFirstAskedFor) {
  FixedScalar const owner(2);
  // The owner is null here and set on the next line, before any dimension exists, so the group has
  // to remember it for those made later.
  auto const crop = std::make_shared<VectorParam>(project, 3, "crop", nullptr, 1.5);
  crop->setScalable(&owner);
  std::string const xml =
      "<VectorParam id=\"1\"  >\n"
      " <InterpolatingParam id=\"2\" interp=\"linr\" value=\"1.5\"  />\n"
      " <InterpolatingParam id=\"3\" interp=\"linr\" value=\"1.5\"  />\n"
      " <InterpolatingParam id=\"4\" interp=\"linr\" value=\"1.5\"  />\n"
      "</VectorParam>\n";
  // Written while no dimension is made; the same text is required again after the middle one is.
  EXPECT_EQ(writeXml(*crop), xml);

  VectorParam const& constCrop = *crop;
  auto const middle = constCrop.at(1);
  EXPECT_EQ(constCrop.at(1), middle);
  EXPECT_EQ(crop->at(1), middle);
  EXPECT_EQ(middle->name(), "crop1");
  EXPECT_EQ(*middle->keyFrameTimes(), std::vector<RationalTime>{RationalTime(0)});
  EXPECT_EQ(middle->valueAtTime(7), 1.5);
  EXPECT_EQ(writeXml(*crop), xml);

  // The owner given before the dimension was made reaches it.
  crop->at(1)->setKeyFrame(10, 11.5, 0);
  // Without the owner the blend would give 1.5 + 10 · 0.975 = 11.25.
  EXPECT_EQ(middle->valueAtTime(RationalTime(39, 4)), 11.5);

  std::unique_ptr<VectorParam> const copy(crop->clone());
  EXPECT_EQ(writeXml(*copy), writeXml(*crop));
  EXPECT_NE(copy->at(1), middle);
  // Halfway between 1.5 at 0 and 11.5 at 10, so the clone took over the added keyframe.
  EXPECT_EQ(copy->at(1)->valueAtTime(5), 6.5);
  // Neither group was asked for this dimension before, so the clone makes one of its own and the
  // edit does not reach `crop`.
  copy->at(2)->setKeyFrameValue(0, -1.0);
  EXPECT_EQ(copy->at(2)->valueAtTime(5), -1.0);
  EXPECT_EQ(crop->at(2)->valueAtTime(5), 1.5);
  EXPECT_EQ(copy->at(0)->name(), "crop0");
}

TEST_F(VectorParamTest, XmlIsTheDimensionsInsideOneElement) {
  auto const scale = group(2, "scale");
  scale->at(0)->setKeyFrame(0, 1.0, 0);
  scale->at(1)->setKeyFrame(0, 2.5, 0);

  EXPECT_EQ(writeXml(*scale),
            "<VectorParam id=\"1\"  >\n"
            " <InterpolatingParam id=\"2\" interp=\"linr\" value=\"1\"  />\n"
            " <InterpolatingParam id=\"3\" interp=\"linr\" value=\"2.5\"  />\n"
            "</VectorParam>\n");
  // The third argument is the depth, two blanks before the outer element and three before the
  // inner ones, and the fourth is text put into the opening tag. Without it the name is not
  // written at all, as the text above shows.
  EXPECT_EQ(writeXml(*scale, nullptr, 2, "name=\"scale\""),
            "  <VectorParam id=\"1\"  name=\"scale\">\n"
            "   <InterpolatingParam id=\"2\" interp=\"linr\" value=\"1\"  />\n"
            "   <InterpolatingParam id=\"3\" interp=\"linr\" value=\"2.5\"  />\n"
            "  </VectorParam>\n");
  // With no dimensions the element closes itself.
  EXPECT_EQ(writeXml(*group(0, "empty")), "<VectorParam id=\"1\"  />\n");
}

}  // namespace
}  // namespace Orvanta
