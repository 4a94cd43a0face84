/*
 * Checks how the time range of an object is gathered from the keyframes of its parameters. The
 * first parameter sets the range, and later ones can only widen it, provided they have at least
 * two keyframes.
 */
#include "orvanta/parameters/KeyframeUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "orvanta/parameters/LeftParameter.h"
#include "support/parameters/FakeParametric.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeParametric;
using testing::FakeProject;
using testing::refusedAt;

class KeyframeUtilTest : public ::testing::Test {
 protected:
  // Values and lead-ins are all zero, since only the times matter to the range.
  std::shared_ptr<LeftParameter<int>> keyedAt(std::initializer_list<long long> times) {
    auto parameter = std::make_shared<LeftParameter<int>>(project_, "p", nullptr);
    for (long long const time : times) {
      parameter->setKeyFrame(RationalTime(time), 0, RationalTime(0));
    }
    return parameter;
  }

  // The second argument is a duration, not an end: span(2, 3) runs from 2 to 5.
  static Range<RationalTime> span(long long start, long long duration) {
    return Range<RationalTime>(RationalTime(start), RationalTime(duration));
  }

  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
};

TEST_F(KeyframeUtilTest, AnObjectWithoutParametersSpansNothing) {
  FakeParametric const object(project_);
  EXPECT_EQ(KeyframeUtil::keyframeRange(&object), span(0, 0));
}

TEST_F(KeyframeUtilTest, TheFirstParameterCountsWhateverItsKeyframesLaterOnesOnlyWithTwo) {
  FakeParametric object(project_, {keyedAt({5}), keyedAt({100}), keyedAt({})});
  // The single keyframe at 5 gives a range of no length; the one at 100 is passed over.
  EXPECT_EQ(KeyframeUtil::keyframeRange(&object), span(5, 0));

  // Earlier start and earlier end: the start moves, the end stays.
  object.parameters.push_back(keyedAt({2, 4}));
  // From 2 to the kept end of 5, hence a duration of 3.
  EXPECT_EQ(KeyframeUtil::keyframeRange(&object), span(2, 3));

  object.parameters.push_back(keyedAt({3, 6, 20}));
  // Now 2 is the kept start and 20 the new end: 20 - 2 = 18.
  EXPECT_EQ(KeyframeUtil::keyframeRange(&object), span(2, 18));
}

TEST_F(KeyframeUtilTest, AFirstParameterWithoutKeyframesHasNoRange) {
  FakeParametric const object(project_, {keyedAt({}), keyedAt({1, 2})});
  // The second parameter's two keyframes don't help: the empty first one already causes a refusal,
  // reported at time 0.
  EXPECT_TRUE(refusedAt([&] { KeyframeUtil::keyframeRange(&object); }, RationalTime(0)));
}

}  // namespace
}  // namespace Orvanta
