/*
 * Checks that a Blur owns two float parameters, intensity and foo, and hands them out in two
 * orders. The fixture builds a new project and Blur for each test, so keyframes set in one cannot
 * reach the next. The tests follow the parameters from their empty state through keyframes to XML
 * and to a clone, which takes over the values without sharing the parameter objects.
 */
#include "orvanta/effects/library/Blur.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/model/VectorEffectable.h"
#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::writeXml;

class BlurTest : public ::testing::Test {
 protected:
  // Must stay declared before blur: members are initialised in declaration order, and Blur's
  // constructor takes the project.
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
  std::shared_ptr<Blur> blur = std::make_shared<Blur>(project);
};

TEST_F(BlurTest, ListsItsTwoFloatParametersInTwoOrders) {
  EXPECT_EQ(blur->name(), "Blur");
  auto const vector = blur->parameterVector();
  ASSERT_EQ(vector->size(), 2U);
  EXPECT_EQ((*vector)[0], blur->foo());
  EXPECT_EQ((*vector)[1], blur->intensity());
  EXPECT_EQ((*vector)[0]->name(), "foo");
  EXPECT_EQ((*vector)[1]->name(), "intensity");
  EXPECT_EQ(blur->parameterList(),
            (std::vector<ParameterInterface const*>{blur->intensity().get(), blur->foo().get()}));
  // Stays 0 although two parameters are listed, so take the count from the vector.
  EXPECT_EQ(blur->numParameters(), 0);
  EXPECT_EQ(blur->rationalScalar().numerator(), 1);
  EXPECT_EQ(blur->rationalScalar().denominator(), 1);
  EXPECT_EQ(blur->paramWithName("intensity"), blur->intensity());
}

TEST_F(BlurTest, ParametersStartWithoutValueAndBlendLinearly) {
  EXPECT_EQ(blur->intensity()->numKeyFrames(), 0);
  EXPECT_THROW(blur->intensity()->valueAtTime(RationalTime(0)), KeyFrameException);
  blur->intensity()->setKeyFrame(RationalTime(0), 0.5F, RationalTime(0));
  // A single keyframe also holds for later times: the value set at 0 is read back at 7.
  EXPECT_EQ(blur->intensity()->valueAtTime(RationalTime(7)), 0.5F);
  blur->intensity()->setKeyFrame(RationalTime(10), 1.5F, RationalTime(0));
  // Time 5/2 is a quarter of the way to 10, so 0.5 + 0.25 * (1.5 - 0.5) = 0.75, which a float
  // holds exactly.
  EXPECT_EQ(blur->intensity()->valueAtTime(RationalTime(5, 2)), 0.75F);
}

TEST_F(BlurTest, WritesTheEffectBodyUnderItsOwnName) {
  // intensity (in its short form) before foo, which has no keyframe.
  blur->intensity()->setKeyFrame(RationalTime(0), 0.5F, RationalTime(0));
  std::string const parameters =
      " <Parameters>\n"
      "  <InterpolatingParam id=\"2\" interp=\"linr\" value=\"0.5\"  />\n"
      "  <InterpolatingParam id=\"3\"  >\n"
      "   <Parameters>\n"
      "    <Parameter id=\"4\"  name=\"interpolater\">\n"
      "     <Keyframes>\n"
      "     <Keyframe id=\"5\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
      "     </Keyframes>\n"
      "    </Parameter>\n"
      "   </Parameters>\n"
      "  </InterpolatingParam>\n"
      " </Parameters>\n"
      "</Blur>\n";
  // Ids start again at 1 for each write, and the range changes only the opening tag, so one body
  // text serves both checks.
  EXPECT_EQ(writeXml(*blur), "<Blur id=\"1\"  >\n" + parameters);
  blur->setParameterRange({RationalTime(0), RationalTime(5)});
  EXPECT_EQ(writeXml(*blur), "<Blur id=\"1\" range=\"(0/1,5/1)\"  >\n" + parameters);
}

TEST_F(BlurTest, AClonesParametersAreItsOwn) {
  auto const parent = std::make_shared<VectorEffectable>();
  blur->setParentEffectable(parent);
  blur->intensity()->setKeyFrame(RationalTime(0), 0.5F, RationalTime(0));
  blur->intensity()->setKeyFrame(RationalTime(10), 1.5F, RationalTime(0));
  blur->setParameterRange({RationalTime(1), RationalTime(4)});
  blur->addLeftEdgeModification(
      "fade", EdgeModification(std::make_shared<LeftParameter<double>>(project, "x", nullptr),
                               FadeInFunc()));

  std::shared_ptr<Blur> const copy(blur->clone());
  EXPECT_EQ(copy->name(), "Blur");
  EXPECT_EQ(copy->parameterRange(), blur->parameterRange());
  // The original's parent is still alive in this scope, so an expired pointer means the clone was
  // given no parent.
  EXPECT_TRUE(copy->parentEffectable().expired());
  EXPECT_TRUE(copy->edgeModGroupNames()->empty());
  ASSERT_NE(copy->intensity(), blur->intensity());
  ASSERT_NE(copy->foo(), blur->foo());
  EXPECT_EQ(copy->intensity()->name(), "intensity");
  EXPECT_EQ(copy->foo()->name(), "foo");
  EXPECT_EQ(copy->intensity()->valueAtTime(RationalTime(5, 2)), 0.75F);
  EXPECT_EQ(copy->intensity()->interpolaterAtTime(RationalTime(5)),
            blur->intensity()->interpolaterAtTime(RationalTime(5)));

  // Moving the clone's second keyframe to 2.5 must leave the original's at 1.5, which a shared
  // keyframe list would not.
  copy->intensity()->setKeyFrameValue(RationalTime(10), 2.5F);
  EXPECT_EQ(blur->intensity()->valueAtTime(RationalTime(10)), 1.5F);
  EXPECT_EQ(copy->intensity()->valueAtTime(RationalTime(10)), 2.5F);
}

}  // namespace
}  // namespace Orvanta
