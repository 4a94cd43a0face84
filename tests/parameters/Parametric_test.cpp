#include "orvanta/parameters/Parametric.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/ParametricHolder.h"
#include "support/parameters/FakeParametric.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeParametric;
using testing::FakeProject;

class ParametricTest : public ::testing::Test {
 protected:
  std::shared_ptr<LeftParameter<int>> stepParameter(std::string const& name) {
    return std::make_shared<LeftParameter<int>>(project_, name, nullptr);
  }

  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
};

TEST_F(ParametricTest, FindsTheFirstParameterOfAnExactName) {
  auto const opacity = stepParameter("opacity");
  auto const first = stepParameter("volume");
  auto const second = stepParameter("volume");
  FakeParametric object(project_, {opacity, first, second});

  EXPECT_EQ(object.paramWithName("volume"), first);
  EXPECT_EQ(std::as_const(object).paramWithName("opacity"), opacity);
  EXPECT_EQ(object.paramWithName("Volume"), nullptr);
  EXPECT_EQ(object.paramWithName("volume "), nullptr);
  EXPECT_EQ(object.paramWithName(""), nullptr);
}

TEST_F(ParametricTest, KnowsItsParametersByIdentityNotByName) {
  auto const listed = stepParameter("opacity");
  FakeParametric const object(project_, {listed});

  EXPECT_TRUE(object.hasParameter(listed));
  EXPECT_FALSE(object.hasParameter(stepParameter("opacity")));
  EXPECT_FALSE(object.hasParameter(nullptr));
}

TEST_F(ParametricTest, ReleasesTheProjectReadLockBeforeReturning) {
  FakeParametric const object(project_, {stepParameter("opacity")});
  ASSERT_NE(object.paramWithName("opacity"), nullptr);
  ASSERT_FALSE(object.hasParameter(nullptr));

  // A thread still holding a read lock would be refused the write lock.
  EXPECT_NO_THROW({ ReadWriteMutex::ScopedWriteLock lock(*project_->mutex()); });
}

TEST_F(ParametricTest, FindsTheCloneEquivalentParameterByName) {
  auto const original = stepParameter("opacity");
  FakeParametric const object(project_, {original});
  auto const cloneParameter = stepParameter("opacity");
  auto const clone = std::make_shared<FakeParametric>(
      project_, FakeParametric::Parameters{stepParameter("volume"), cloneParameter});
  ParametricHolder const holder(clone);

  auto const [cloneHolder, found] = object.findCloneEquivalentParameter(holder, original);
  EXPECT_EQ(cloneHolder.get(), clone.get());
  EXPECT_EQ(found, cloneParameter);

  auto const [_, missing] = object.findCloneEquivalentParameter(holder, stepParameter("speed"));
  EXPECT_EQ(missing, nullptr);
}

TEST_F(ParametricTest, AnEmptyCloneHolderHasNoEquivalentParameter) {
  auto const original = stepParameter("opacity");
  FakeParametric const object(project_, {original});

  auto const [holder, found] = object.findCloneEquivalentParameter(ParametricHolder(), original);
  EXPECT_FALSE(holder);
  EXPECT_EQ(found, nullptr);
}

TEST_F(ParametricTest, ConvertsGlobalTimeForwardAndBackThroughTheDefaultInverse) {
  FakeParametric object(project_);
  object.globalOffset = SafeRational(10);

  EXPECT_EQ(object.fromGlobalToParametricTime(SafeRational(25, 2)), SafeRational(5, 2));
  EXPECT_EQ(object.fromParametricToGlobalTime(SafeRational(5, 2)), SafeRational(25, 2));
  EXPECT_EQ(
      object.fromParametricToGlobalTime(object.fromGlobalToParametricTime(SafeRational(-7, 3))),
      SafeRational(-7, 3));
}

TEST_F(ParametricTest, IntegerFormsTruncateTowardZero) {
  FakeParametric object(project_);
  object.scale = SafeRational(1, 2);

  EXPECT_EQ(object.fromGlobalToParametricOrvTime(-3), -1);  // -3/2
  EXPECT_EQ(object.fromGlobalToParametricOrvTime(3), 1);
  EXPECT_EQ(object.clippingFromGlobalToParametricOrvTime(-3), 0);
  object.scale = SafeRational(1);
  object.globalOffset = SafeRational(1, 2);
  EXPECT_EQ(object.fromParametricToGlobalOrvTime(-2), -1);  // -3/2
}

TEST_F(ParametricTest, RangesConvertTheirEndsAndTakeTheDifference) {
  FakeParametric object(project_);
  object.globalOffset = SafeRational(10);
  object.scale = SafeRational(3, 2);
  object.parameterOffset = RationalTime(1, 4);

  // Global [12, 16) is parametric [3, 9): the duration is scaled, not shifted.
  EXPECT_EQ(object.fromGlobalToParametricTimeRange(Range<OrvTime>(12, 4)),
            Range<SafeRational>(SafeRational(3), SafeRational(6)));
  EXPECT_EQ(object.fromGlobalToParametricOrvTimeRange(Range<OrvTime>(11, 4)),
            Range<OrvTime>(1, 6));  // (3/2, 6)
  EXPECT_EQ(object.clippingFromGlobalToParametricTimeRange(Range<OrvTime>(8, 4)),
            Range<SafeRational>(SafeRational(0), SafeRational(3)));
  // The default inverse only undoes a shift, here by the parametric time of global 0, -15.
  EXPECT_EQ(
      object.fromParametricToGlobalTimeRange(Range<SafeRational>(SafeRational(3), SafeRational(6))),
      Range<SafeRational>(SafeRational(18), SafeRational(6)));
  EXPECT_EQ(object.fromParametricToGlobalOrvTimeRange(Range<OrvTime>(3, 6)), Range<OrvTime>(18, 6));

  EXPECT_EQ(object.toParameterTimeRange(Range<SafeRational>(SafeRational(1), SafeRational(2))),
            Range<RationalTime>(RationalTime(5, 4), RationalTime(2)));
  EXPECT_EQ(object.fromParameterTimeRange(Range<RationalTime>(RationalTime(5, 4), RationalTime(2))),
            Range<SafeRational>(SafeRational(1), SafeRational(2)));
  EXPECT_EQ(object.convertLengthToParameterTime(nullptr, SafeRational(7, 3)), RationalTime(7, 3));
  EXPECT_EQ(object.convertLengthFromParameterTime(nullptr, RationalTime(7, 3)), SafeRational(7, 3));
}

TEST_F(ParametricTest, ReadsAParameterAtItsOwnTimeAndTransformsDoubles) {
  auto const opacity = std::make_shared<InterpolatingParam<double>>(project_, "opacity", nullptr);
  opacity->setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  opacity->setKeyFrame(RationalTime(10), 1.0, RationalTime(0));
  FakeParametric object(project_, {opacity});
  object.parameterOffset = RationalTime(2);
  object.transform = [](double value, SafeRational time) { return value * time.asDouble(); };

  EXPECT_DOUBLE_EQ(object.parameterValueAtTime<double>(opacity, SafeRational(3)), 0.5);
  EXPECT_DOUBLE_EQ(object.transformedDoubleParameterValueAtTime(opacity, SafeRational(3)), 1.5);

  auto const steps = stepParameter("steps");
  steps->setKeyFrame(RationalTime(4), 7, RationalTime(0));
  EXPECT_EQ(object.parameterValueAtTime<int>(steps, SafeRational(3)), 7);
}

}  // namespace
}  // namespace Orvanta
