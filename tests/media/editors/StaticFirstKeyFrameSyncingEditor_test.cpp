/*
 * Checks a still editor that, after trimming the start, also puts the first keyframe of the
 * parameters given to it at the new start. The trim goes into the still's own trim sum, from which
 * the parameter time of the start follows. Parameters have to be set before the trim that should
 * carry them along.
 */
#include "orvanta/media/editors/StaticFirstKeyFrameSyncingEditor.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "orvanta/parameters/LeftParameter.h"
#include "support/media/TestMedia.h"
#include "support/parameters/KeyFrameRefusal.h"

namespace Orvanta {
namespace {

using testing::TestMedia;
using testing::TestTiming;

// A still whose parameter time is its parametric time plus the trims at its start.
struct SyncingEditorOnAStill : ::testing::Test {
  std::shared_ptr<LeftParameter<int>> parameterWithKeyFrames(std::vector<long long> times) {
    auto parameter = std::make_shared<LeftParameter<int>>(still.project(), "p", nullptr);
    for (long long const time : times) {
      parameter->setKeyFrame(RationalTime(time), 1, RationalTime(0));
    }
    return parameter;
  }

  std::vector<RationalTime> keyFrameTimes(ParameterInterface const& parameter) {
    return *parameter.keyFrameTimes();
  }

  TestMedia still{TestMedia::Kind::Still, TestTiming{}};
  // The editor gets the address of the still's own sum, so its trims shift the still's parameter
  // time. The still must be declared first for that.
  StaticFirstKeyFrameSyncingEditor editor{&still, &still.orvTrimStartSum()};
  Range<OrvTime> track{0, 100};
  Range<double> range{0.0, 1.0};
};

TEST_F(SyncingEditorOnAStill, TheFirstKeyFrameFollowsTheStartButStopsBeforeTheSecond) {
  auto const near = parameterWithKeyFrames({0, 50});
  auto const far = parameterWithKeyFrames({0, 20});
  editor.setParameters({near, far});

  // The start comes to 30 in parameter time. One parameter has room up to 50; in the other the
  // next keyframe is at 20, so the first stops one unit before it, at 19.
  editor.trimStart(30, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(30, 70));
  EXPECT_EQ(still.orvTrimStartSum(), 30);
  EXPECT_EQ(keyFrameTimes(*near), (std::vector<RationalTime>{30, 50}));
  EXPECT_EQ(keyFrameTimes(*far), (std::vector<RationalTime>{19, 20}));

  // Back to the start: the first keyframes follow.
  editor.trimStart(-30, &track, &range);
  EXPECT_EQ(keyFrameTimes(*near), (std::vector<RationalTime>{0, 50}));
  // The keyframe goes from 19 to 0, not to 19 - 30 = -11: it is set to the start rather than
  // shifted by the offset.
  EXPECT_EQ(keyFrameTimes(*far), (std::vector<RationalTime>{0, 20}));
}

TEST_F(SyncingEditorOnAStill, AParameterAlreadyInPlaceIsLeftAlone) {
  auto const single = parameterWithKeyFrames({0});
  editor.setParameters({single});
  editor.trimStart(0, &track, &range);
  EXPECT_EQ(keyFrameTimes(*single), (std::vector<RationalTime>{0}));
  editor.trimStart(5, &track, &range);
  EXPECT_EQ(keyFrameTimes(*single), (std::vector<RationalTime>{5}));
}

TEST_F(SyncingEditorOnAStill, AParameterWithoutKeyFramesRefusesTheMoveAfterTheTrim) {
  editor.setParameters({parameterWithKeyFrames({})});
  EXPECT_TRUE(testing::refusedAt([&] { editor.trimStart(10, &track, &range); },
                                 RationalTime(std::numeric_limits<long long>::max())));
  // The trim isn't undone when the keyframe move throws.
  EXPECT_EQ(track, Range<OrvTime>(10, 90));
}

}  // namespace
}  // namespace Orvanta
