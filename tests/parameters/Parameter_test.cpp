/*
 * Pins down where a new keyframe may stand relative to the existing ones. The fixture's single
 * keyframe is queried through the predicates, which change nothing; the last test then checks that
 * setKeyFrame enforces the same rules.
 */
#include "orvanta/parameters/Parameter.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/parameters/LeftParameter.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::refusedAt;

// A keyframe at 10 with a lead-in of 4, which reserves (6, 10).
class LeadInRules : public ::testing::Test {
 protected:
  LeadInRules() { parameter->setKeyFrame(10, 1, 4); }

  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
  std::shared_ptr<Parameter<int>> parameter =
      std::make_shared<LeftParameter<int>>(project, "level", nullptr);
};

TEST_F(LeadInRules, AKeyFrameStandsNeitherOnAKeyFrameNorInsideTheNextOnesLeadIn) {
  struct Case {
    RationalTime time;
    bool within;
  };
  // Both ends are probed: 10 itself counts as taken, 61/10 lies just inside the reserved span, and
  // 6 is free because the span is open there.
  for (Case const c : {Case{10, true}, Case{7, true}, Case{RationalTime(61, 10), true},
                       Case{6, false}, Case{12, false}, Case{-100, false}}) {
    EXPECT_EQ(parameter->isWithinKeyFrame(c.time), c.within) << c.time;
  }
}

TEST_F(LeadInRules, ALeadInMayEndOnThePreviousKeyFrameButNotPassIt) {
  // A lead-in of 2 reaches back from 12 to exactly 10, where the previous keyframe stands; 3 would
  // reach 9 and pass it.
  EXPECT_TRUE(parameter->leadInFits(12, 2));
  EXPECT_FALSE(parameter->leadInFits(12, 3));
  EXPECT_TRUE(parameter->leadInFits(5, 1000));  // no previous keyframe
  EXPECT_TRUE(parameter->canSetKeyFrame(12, 2));
  EXPECT_FALSE(parameter->canSetKeyFrame(12, 3));
  // Refused even without a lead-in, since 7 itself lies in the span reserved before 10.
  EXPECT_FALSE(parameter->canSetKeyFrame(7, 0));
}

TEST_F(LeadInRules, SetKeyFrameFollowsThePlacementRules) {
  struct Case {
    RationalTime time;
    RationalTime leadIn;
    bool accepted;
  };
  for (Case const c : {Case{7, 0, false}, Case{6, 0, true}, Case{12, 2, true}, Case{12, 3, false},
                       Case{10, 0, false}}) {
    // A fresh parameter for each case keeps an accepted keyframe from influencing the next.
    auto trial = std::make_shared<LeftParameter<int>>(project, "trial", nullptr);
    trial->setKeyFrame(10, 1, 4);
    if (c.accepted) {
      trial->setKeyFrame(c.time, 2, c.leadIn);
      EXPECT_EQ(trial->numKeyFrames(), 2) << c.time;
    } else {
      // A refusal must leave the parameter as it was. That includes time 10, where the existing
      // keyframe is not replaced.
      EXPECT_TRUE(refusedAt([&] { trial->setKeyFrame(c.time, 2, c.leadIn); }, c.time));
      EXPECT_EQ(trial->numKeyFrames(), 1) << c.time;
    }
  }
}

}  // namespace
}  // namespace Orvanta
