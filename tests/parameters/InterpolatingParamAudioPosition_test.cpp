// The interpolating parameters of audio positions (an audio track's "position") and the
// interpolater parameters inside them.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/foundation/AudioPosition.h"
#include "orvanta/foundation/CaptionData.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/LinearInterpolater.h"
#include "support/parameters/Interpolaters.h"
#include "support/parameters/ParameterDispatchRecorder.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/Limits.h"
#include "support/threads/Signal.h"

namespace Orvanta {
namespace {

using testing::CountingLinear;
using testing::FakeProject;
using testing::interpolatersOf;
using testing::kNanF;
using testing::writeXml;

using PositionInterpolater = std::shared_ptr<Interpolater<AudioPosition>>;

float const kInf = std::numeric_limits<float>::infinity();

class InterpolatingAudioPosition : public ::testing::Test {
 protected:
  // A "position" parameter without a scalable owner holding `first` at time 0 and `second` at
  // time 10.
  std::shared_ptr<InterpolatingParam<AudioPosition>> twoKeyFrames(AudioPosition const& first,
                                                                  AudioPosition const& second) {
    auto parameter =
        std::make_shared<InterpolatingParam<AudioPosition>>(project, "position", nullptr);
    parameter->setKeyFrame(0, first, 0);
    parameter->setKeyFrame(10, second, 0);
    return parameter;
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(InterpolatingAudioPosition, BlendsEachComponentOnItsOwn) {
  // z falls while x and y rise, so a blend that used one component's direction for the others
  // would show.
  auto const position = twoKeyFrames(AudioPosition(0, 0, 1), AudioPosition(1, 1, 0));
  EXPECT_EQ(position->valueAtTime(5), AudioPosition(0.5F, 0.5F, 0.5F));
  EXPECT_EQ(position->valueAtTime(0), AudioPosition(0, 0, 1));
  EXPECT_EQ(position->valueAtTime(10), AudioPosition(1, 1, 0));
  // Outside the keyframes the nearest one holds. Carrying the line on would give (-0.3, -0.3, 1.3)
  // at -3 and (1.2, 1.2, -0.2) at 12.
  EXPECT_EQ(position->valueAtTime(-3), AudioPosition(0, 0, 1));
  EXPECT_EQ(position->valueAtTime(12), AudioPosition(1, 1, 0));

  // Components that move apart, rise, fall and stay.
  auto const apart = twoKeyFrames(AudioPosition(0, 10, -4), AudioPosition(8, -10, -4));
  struct Case {
    RationalTime time;
    AudioPosition expected;
  };
  // At 5/2 a quarter of the way is done: x = 0.75 * 0 + 0.25 * 8 = 2, y = 0.75 * 10 + 0.25 * -10 =
  // 5, and z stays at -4. Quarters and halves of these values are exact in float, which is why
  // plain equality works here.
  for (Case const& c : {Case{RationalTime(5, 2), AudioPosition(2, 5, -4)},
                        Case{RationalTime(5), AudioPosition(4, 0, -4)},
                        Case{RationalTime(15, 2), AudioPosition(6, -5, -4)}}) {
    EXPECT_EQ(apart->valueAtTime(c.time), c.expected) << c.time;
  }
}

TEST_F(InterpolatingAudioPosition, EqualNeighboursGiveTheEarlierValueWithoutBlending) {
  AudioPosition const still(0.1F, 0.2F, 0.3F);
  auto const position = twoKeyFrames(still, still);
  auto const linear = std::make_shared<CountingLinear<AudioPosition>>();
  // The interpolater of the later keyframe governs the span that ends at it, so the one set at 10
  // is in charge of the times between 0 and 10.
  position->setKeyFrameInterpolater(10, linear);
  for (RationalTime const time : {RationalTime(1, 3), RationalTime(5), RationalTime(97, 10)}) {
    EXPECT_EQ(position->valueAtTime(time), still) << time;
  }
  // The equal values are answered before the interpolater is asked to blend. Times such as 1/3
  // would otherwise risk a rounded result in place of the stored value.
  EXPECT_EQ(linear->blends, 0);

  // The counterpart of the zero above: once the values differ, the same interpolater does blend,
  // so the zero did not come from an interpolater that was out of use.
  position->setKeyFrameValue(10, AudioPosition(1, 1, 1));
  position->valueAtTime(5);
  EXPECT_EQ(linear->blends, 1);
}

TEST_F(InterpolatingAudioPosition, AcceptsEveryFloatTriple) {
  // The first keyframe holds the default position, (0,0,1), so the second differs from it in all
  // three components.
  auto const position = twoKeyFrames(AudioPosition(), AudioPosition(kInf, -kInf, kNanF));
  AudioPosition const far = position->valueAtTime(10);
  EXPECT_EQ(far.x(), kInf);
  EXPECT_EQ(far.y(), -kInf);
  EXPECT_TRUE(std::isnan(far.z()));
  // The not-a-number component never equals itself, so the two keyframes always blend.
  EXPECT_TRUE(std::isnan(position->valueAtTime(5).z()));
  // The later keyframe is written alone and gets id 1, since the numbering starts anew with each
  // writeXml() call.
  EXPECT_EQ(writeXml(*position->keyFrameAtTime(10)),
            "<Keyframe id=\"1\"  time=\"10/1\" value=\"(inf,-inf,nan)\" leadInLength=\"0/1\" />\n");
}

TEST_F(InterpolatingAudioPosition, WritesTheSimpleFormOrItsKeyframes) {
  InterpolatingParam<AudioPosition> position(project, "position", nullptr);
  position.setKeyFrame(0, AudioPosition(), 0);
  // A single keyframe at time 0 together with the initial interpolater fits into the attributes
  // interp and value, so no keyframe elements are written.
  EXPECT_EQ(
      writeXml(position, nullptr, 0, "name=\"position\""),
      "<InterpolatingParam id=\"1\" interp=\"linr\" value=\"(0,0,1)\"  name=\"position\"/>\n");
  position.setKeyFrameValue(0, AudioPosition(0.5F, 0, 1));
  EXPECT_EQ(writeXml(position),
            "<InterpolatingParam id=\"1\" interp=\"linr\" value=\"(0.5,0,1)\"  />\n");

  // A second keyframe no longer fits the attributes and brings the long form, which also lists the
  // interpolater parameter. Ids follow the order of writing: 1 for the parameter, 2 and 3 for the
  // interpolater parameter and its keyframe, 4 and 5 for the values. Numbers keep six significant
  // digits, so 1/3 becomes 0.333333 and 1e6 becomes 1e+06.
  position.setKeyFrame(10, AudioPosition(1.0F / 3, -2.25F, 1e6F), RationalTime(1, 2));
  EXPECT_EQ(writeXml(position),
            "<InterpolatingParam id=\"1\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"interpolater\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"3\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </Parameters>\n"
            " <Keyframes>\n"
            " <Keyframe id=\"4\"  time=\"0/1\" value=\"(0.5,0,1)\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"5\"  time=\"10/1\" value=\"(0.333333,-2.25,1e+06)\""
            " leadInLength=\"1/2\" />\n"
            " </Keyframes>\n"
            "</InterpolatingParam>\n");
}

TEST_F(InterpolatingAudioPosition, SharesItsInterpolatersAndDispatchesToTheirOperations) {
  auto const position = twoKeyFrames(AudioPosition(), AudioPosition(1, 1, 1));
  auto const interpolaters = interpolatersOf(*position);
  ASSERT_NE(interpolaters, nullptr);
  PositionInterpolater const linear = LinearInterpolater<AudioPosition>::instance();
  EXPECT_EQ(linear->ident(), "linr");
  EXPECT_EQ(interpolaters->name(), "interpolater");
  EXPECT_EQ(interpolaters->numKeyFrames(), 1);
  // The one keyframe at time 0 holds the linear interpolater, and the position parameter gets its
  // own answer for time 7 from there.
  EXPECT_EQ(interpolaters->valueAtTime(0), linear);
  EXPECT_EQ(position->interpolaterAtTime(7), linear);
  // The interpolater parameter has values over time as well and so needs an interpolater of its
  // own. Its values are pointers, which cannot be blended, hence the step interpolater.
  auto const step = LeftInterpolater<PositionInterpolater>::instance();
  EXPECT_EQ(step->ident(), "left");
  EXPECT_EQ(interpolaters->interpolaterAtTime(3), step);

  testing::ParameterDispatchRecorder recorder;
  // The recorder serves as both kinds of dispatcher, so the cast picks the overload. A call
  // through the const one is recorded as the negated position, 13 against -13.
  position->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
  EXPECT_EQ(recorder.position, 13);
  EXPECT_EQ(recorder.parameter, position.get());
  std::as_const(*position).receiveDispatcher(static_cast<ConstParameterDispatcher&>(recorder));
  EXPECT_EQ(recorder.position, -13);
  interpolaters->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
  EXPECT_EQ(recorder.position, 21);
  EXPECT_EQ(recorder.parameter, interpolaters.get());
  std::as_const(*interpolaters).receiveDispatcher(static_cast<ConstParameterDispatcher&>(recorder));
  EXPECT_EQ(recorder.position, -21);
}

// Threads that make the first audio-position and caption parameters at once all get the same
// process-wide interpolaters.
TEST(AudioInterpolaters, AreMadeOnceAlsoUnderConcurrentFirstUse) {
  constexpr int kThreads = 8;
  using Seen = std::vector<void const*>;
  std::vector<Seen> seen(kThreads);
  // Works as a starting gate: each thread counts itself in and waits for all eight, so that the
  // constructions below overlap as much as possible.
  std::atomic<int> arrived{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      auto const project = std::make_shared<FakeProject>();
      arrived.fetch_add(1);
      // A thread whose wait gives up returns and leaves its entry empty. The comparison with the
      // three expected addresses then fails, and the test does not hang.
      if (!testing::eventually([&] { return arrived.load() == kThreads; })) {
        return;
      }
      InterpolatingParam<AudioPosition> const position(project, "position", nullptr);
      LeftParameter<CaptionData> const captions(project, "captions", nullptr);
      // Each thread writes just the element of its own index, in a vector sized beforehand, so no
      // lock is needed. The index is captured by value because the loop goes on changing it.
      seen[i] = {position.interpolaterAtTime(0).get(),
                 interpolatersOf(position)->interpolaterAtTime(0).get(),
                 captions.interpolaterAtTime(0).get()};
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }

  // Asked for after the threads are joined; asking earlier would make the objects on this thread
  // and leave the others no first use to compete for.
  Seen const expected{LinearInterpolater<AudioPosition>::instance().get(),
                      LeftInterpolater<PositionInterpolater>::instance().get(),
                      LeftInterpolater<CaptionData>::instance().get()};
  for (Seen const& got : seen) {
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
}  // namespace Orvanta
