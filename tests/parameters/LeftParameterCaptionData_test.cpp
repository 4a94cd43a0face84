// The step parameters of caption values: the captions of media that sound and the caption
// clips' own text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/parameters/KeyFrame.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/media/Caption.h"
#include "support/media/FixedScalar.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/parameters/ParameterDispatchRecorder.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::caption;
using testing::FakeProject;
using testing::writeXml;

// Holds one project for the length of a test; the parameters and keyframes a test makes are all
// built on it.
class CaptionParameter : public ::testing::Test {
 protected:
  // Without a scalable the parameter steps exactly at its keyframes. With one it steps a little
  // sooner, and since only a plain pointer is passed, the caller has to keep the scalable alive.
  std::shared_ptr<LeftParameter<CaptionData>> make(Scalable const* scalable = nullptr) {
    return std::make_shared<LeftParameter<CaptionData>>(project, "captions", scalable);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(CaptionParameter, HoldsEachCaptionUntilTheNext) {
  auto const captions = make();
  // With no keyframe there is no value to hold, so reading throws instead of answering an empty
  // caption.
  EXPECT_THROW(captions->valueAtTime(0), KeyFrameException);
  captions->setKeyFrame(0, caption("A"), 0);
  captions->setKeyFrame(10, caption("B"), 0);

  EXPECT_EQ(captions->valueAtTime(5), caption("A"));
  EXPECT_EQ(captions->valueAtTime(RationalTime(19, 2)), caption("A"));
  EXPECT_EQ(captions->valueAtTime(10), caption("B"));
  // The first value also holds backwards, so a time before the first keyframe gives A.
  EXPECT_EQ(captions->valueAtTime(-1), caption("A"));
  // Compares the values read at the two times, not the times: 0 and 5 both read A, while 5 and 10
  // read A and B.
  EXPECT_FALSE(captions->timesDiffer(0, 5));
  EXPECT_TRUE(captions->timesDiffer(5, 10));
  // Texts alike, positions not: a different caption.
  captions->setKeyFrameValue(10, caption("A", 1));
  EXPECT_TRUE(captions->timesDiffer(5, 10));

  // With an owner, less than one scaled unit before a keyframe shows that keyframe.
  testing::FixedScalar const owner(1);
  // `owner` is declared first and so outlives this parameter, which is given only its address.
  auto const owned = make(&owner);
  owned->setKeyFrame(0, caption("A"), 0);
  owned->setKeyFrame(10, caption("B"), 0);
  // The unit is 1 and 19/2 lies half a unit before 10, so B shows already; without an owner the
  // same time gave A above.
  EXPECT_EQ(owned->valueAtTime(RationalTime(19, 2)), caption("B"));
}

TEST_F(CaptionParameter, StepsWithOneSharedInterpolaterAndStoresNoOtherOne) {
  auto const captions = make();
  auto const step = LeftInterpolater<CaptionData>::instance();
  EXPECT_EQ(step->ident(), "left");
  EXPECT_EQ(captions->interpolaterAtTime(3), step);
  EXPECT_EQ(make()->interpolaterAtTime(-8), step);
  EXPECT_EQ(captions->interpolaterParameter(), nullptr);

  auto keyFrame = std::make_shared<KeyFrame<CaptionData>>(project, 4, caption("x"), 0);
  keyFrame->setInterpolater(step);
  // Refused although the keyframe carries the very interpolater the parameter steps with. The
  // count below shows that nothing was stored.
  EXPECT_TRUE(testing::refusedAt([&] { captions->setKeyFrame(keyFrame); }, 4));
  EXPECT_EQ(captions->numKeyFrames(), 0);

  testing::ParameterDispatchRecorder recorder;
  captions->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
  // Captions have number 2; the const dispatcher records the same number negated.
  EXPECT_EQ(recorder.position, 2);
  EXPECT_EQ(recorder.parameter, captions.get());
  std::as_const(*captions).receiveDispatcher(static_cast<ConstParameterDispatcher&>(recorder));
  EXPECT_EQ(recorder.position, -2);
}

TEST_F(CaptionParameter, WritesItsCaptionsEscapedWithTheirLengthsInBytes) {
  auto const captions = make();
  // The third argument is the depth, and 1 puts one space before the element. Without keyframes
  // the element closes itself.
  EXPECT_EQ(writeXml(*captions, nullptr, 1, "name=\"captions\""),
            " <Parameter id=\"1\"  name=\"captions\"/>\n");

  captions->setKeyFrame(0, caption("Say \"hi\" & go", 0), 0);
  captions->setKeyFrame(RationalTime(5, 2), caption("\xC3\xA9t\xC3\xA9", -3), 0);
  captions->setKeyFrame(7, caption(""), 0);
  // Lengths count bytes before escaping. The first text is 13 long although its escaped form is
  // longer; the second has three characters but 5 bytes, 2 + 1 + 2. An empty caption keeps both
  // commas around its empty text.
  EXPECT_EQ(writeXml(*captions, nullptr, 0, "name=\"captions\""),
            "<Parameter id=\"1\"  name=\"captions\">\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"0/1\" value=\"{13,Say &quot;hi&quot; &amp; go,0}\""
            " leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"3\"  time=\"5/2\" value=\"{5,\xC3\xA9t\xC3\xA9,-3}\""
            " leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"4\"  time=\"7/1\" value=\"{0,,0}\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</Parameter>\n");
}

}  // namespace
}  // namespace Orvanta
