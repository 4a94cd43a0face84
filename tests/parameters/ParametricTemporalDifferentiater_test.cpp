/*
 * Checks whether an object counts as different at two times, judged by the values of its
 * parameters there. The fixture's object has a constant double and an integer that steps from 1 to
 * 2 at time 10, so each test decides the outcome by its choice of times, clock offset, transform
 * or parameter list.
 */
#include "orvanta/parameters/ParametricTemporalDifferentiater.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/parameters/FakeParametric.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeParametric;
using testing::FakeProject;
using testing::refusedAt;

class ParametricTemporalDifferentiaterTest : public ::testing::Test {
 protected:
  ParametricTemporalDifferentiaterTest() {
    opacity_->setKeyFrame(RationalTime(0), 0.5, RationalTime(0));
    steps_->setKeyFrame(RationalTime(0), 1, RationalTime(0));
    steps_->setKeyFrame(RationalTime(10), 2, RationalTime(0));
  }

  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
  std::shared_ptr<InterpolatingParam<double>> opacity_ =
      std::make_shared<InterpolatingParam<double>>(project_, "opacity", nullptr);
  std::shared_ptr<LeftParameter<int>> steps_ =
      std::make_shared<LeftParameter<int>>(project_, "steps", nullptr);
  // The object shares these parameters with the fixture, so the keyframes set in the constructor
  // body, after this initialiser has run, are seen through it.
  std::shared_ptr<FakeParametric> object_ =
      std::make_shared<FakeParametric>(project_, FakeParametric::Parameters{opacity_, steps_});
};

TEST_F(ParametricTemporalDifferentiaterTest, TimesDifferWhenAParameterValueDiffers) {
  EXPECT_FALSE(ParametricTemporalDifferentiater::timesDiffer(object_, 3, 3));
  // Different times alone are not a difference: at 3 and 9 the values are 0.5 and 1 both times,
  // while at 12 the integer is 2.
  EXPECT_FALSE(ParametricTemporalDifferentiater::timesDiffer(object_, 3, 9));
  EXPECT_TRUE(ParametricTemporalDifferentiater::timesDiffer(object_, 3, 12));

  // At parameter times shifted by the object's clock.
  object_->parameterOffset = RationalTime(2);
  // With the offset, 3 and 9 are read at 5 and 11, on either side of the step at 10.
  EXPECT_TRUE(ParametricTemporalDifferentiater::timesDiffer(object_, 3, 9));
}

TEST_F(ParametricTemporalDifferentiaterTest, TheObjectsTransformOfADoubleCountsToo) {
  object_->transform = [](double value, SafeRational time) { return value * time.asDouble(); };
  // The stored opacity is constant, but transformed it gives 0.5 * 3 = 1.5 against 0.5 * 4 = 2.
  EXPECT_TRUE(ParametricTemporalDifferentiater::timesDiffer(object_, 3, 4));

  // Only the listed parameters are compared.
  auto only = std::make_unique<Parametric::ParameterVector>(project_);
  only->push_back(steps_);
  EXPECT_FALSE(ParametricTemporalDifferentiater::timesDiffer(object_, std::move(only), 3, 4));
}

TEST_F(ParametricTemporalDifferentiaterTest, AParameterWithoutKeyframesCannotBeCompared) {
  // The other two parameters are equal at 3 and 4, so no earlier difference can settle the answer
  // before the empty one is read.
  object_->parameters.push_back(std::make_shared<LeftParameter<int>>(project_, "empty", nullptr));
  EXPECT_TRUE(refusedAt([&] { ParametricTemporalDifferentiater::timesDiffer(object_, 3, 4); },
                        RationalTime(0)));
}

}  // namespace
}  // namespace Orvanta
