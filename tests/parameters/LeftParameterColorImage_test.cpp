// The step parameters of colours and of images, the two value types that only generic effects
// use.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "orvanta/foundation/Color.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/model/xml_representation.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/project/Source.h"
#include "support/media/StatsSource.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/parameters/ParameterDispatchRecorder.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::refusedAt;
using testing::writeXml;

using ImageValue = std::shared_ptr<IMFile>;

// The fourth component matters: one test tells this value from the same colour with 254 in that
// place.
Color const black(0, 0, 0, 255);

// Answers the later value, so a test sees whether `interpolate` found the two values equal.
template <typename T>
class LaterValue : public Interpolater<T> {
 public:
  LaterValue() : Interpolater<T>("later") {}
  // Ignores the times and the earlier value. `interpolate` returns the earlier value by itself
  // when the two are equal and comes here only when they are not, so a later value in the answer
  // means they were found unequal.
  T doInterpolate(T, T toValue, RationalTime, RationalTime, double, RationalTime) const override {
    return toValue;
  }
};

// The tests make their parameters with a null scalable, so values change exactly at a keyframe and
// not shortly before it.
class LeftParameterColorImage : public ::testing::Test {
 protected:
  // A new image of one picture file: distinct images of the same file are distinct values.
  ImageValue anImage() { return std::make_shared<IMFile>(0, 1, project, picture, 0); }

  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
  // Has to stay below `project`: members are initialized in the order they are declared, and this
  // initializer uses the project.
  std::shared_ptr<Source> picture = testing::statsSource(project, {testing::stillTrack()});
};

TEST_F(LeftParameterColorImage, ColourStepsAtEachKeyFrame) {
  auto colour = std::make_shared<LeftParameter<Color>>(project, "tint", nullptr);
  colour->setKeyFrame(0, Color::white(), 0);
  colour->setKeyFrame(10, black, 0);

  EXPECT_EQ(colour->valueAtTime(0), Color::white());
  EXPECT_EQ(colour->valueAtTime(5), Color::white());
  // 999/100 is 9.99, just short of the keyframe at 10, and still reads white because no scalable
  // is given.
  EXPECT_EQ(colour->valueAtTime(RationalTime(999, 100)), Color::white());
  EXPECT_EQ(colour->valueAtTime(10), black);
  EXPECT_EQ(colour->valueAtTime(1000), black);
  EXPECT_EQ(colour->name(), "tint");
}

TEST_F(LeftParameterColorImage, EmptyImageIsAValue) {
  auto image = std::make_shared<LeftParameter<ImageValue>>(project, "matte", nullptr);
  // A null image is stored like another value, so reading gives null before, at and after the
  // keyframe, where a parameter without keyframes would throw.
  image->setKeyFrame(0, nullptr, 0);

  EXPECT_EQ(image->valueAtTime(-5), nullptr);
  EXPECT_EQ(image->valueAtTime(0), nullptr);
  EXPECT_EQ(image->valueAtTime(1000), nullptr);
}

TEST_F(LeftParameterColorImage, ImagesAreEqualOnlyWhenTheyAreTheSameObject) {
  ImageValue const first = anImage();
  ImageValue const second = anImage();
  LaterValue<ImageValue> later;

  EXPECT_EQ(later.interpolate(first, ImageValue(first), 0, 10, 5, 0), first);
  // Two images of the same file do reach `doInterpolate`. Had they been found equal, the answer
  // would have been `first`.
  EXPECT_EQ(later.interpolate(first, second, 0, 10, 5, 0), second);
}

TEST_F(LeftParameterColorImage, ColoursAreEqualWhenAllFourComponentsAre) {
  LaterValue<Color> later;

  EXPECT_EQ(later.interpolate(black, Color(0, 0, 0, 255), 0, 10, 5, 0), black);
  // Only the fourth component differs, 255 against 254, and that alone makes the colours unequal.
  EXPECT_EQ(later.interpolate(black, Color(0, 0, 0, 254), 0, 10, 5, 0), Color(0, 0, 0, 254));
}

// Colours are stored and compared as given; only their text is clamped.
TEST_F(LeftParameterColorImage, ColoursKeepTheirStoredComponents) {
  auto colour = std::make_shared<LeftParameter<Color>>(project, "tint", nullptr);
  colour->setKeyFrame(0, black, 0);
  colour->setKeyFrame(10, Color(256, 0, 0, 255), 0);

  // `setKeyFrameValue` hands back the value it replaces, here the black set at 0.
  EXPECT_EQ(colour->setKeyFrameValue(0, Color(300, -5, 128, 255)), black);
  Color const stored = colour->valueAtTime(0);
  EXPECT_EQ(stored, Color(300, -5, 128, 255));
  // Reading a single component limits it to the range 0 to 255: 300 reads as 255 and -5 as 0,
  // while the whole colour still equals the one given.
  EXPECT_EQ(stored.red(), 255);
  EXPECT_EQ(stored.green(), 0);
  EXPECT_EQ(xml_representation(stored), "(255,0,128,255)");
  EXPECT_TRUE(colour->timesDiffer(0, 10));

  // Both keyframes now hold the same four components, 256 included, so times on either side of 10
  // no longer differ.
  colour->setKeyFrameValue(0, Color(256, 0, 0, 255));
  EXPECT_FALSE(colour->timesDiffer(5, 10));
}

// Images are the same value only when they are the same object; a keyframe lets go of the
// image it no longer holds.
TEST_F(LeftParameterColorImage, ImagesDifferByIdentityAndAreReleasedWhenReplaced) {
  ImageValue const first = anImage();
  ImageValue const lookalike = anImage();
  auto image = std::make_shared<LeftParameter<ImageValue>>(project, "matte", nullptr);
  image->setKeyFrame(0, nullptr, 0);
  image->setKeyFrame(10, nullptr, 0);
  // Two null images count as the same value.
  EXPECT_FALSE(image->timesDiffer(5, 10));

  image->setKeyFrameValue(0, first);
  image->setKeyFrameValue(10, first);
  EXPECT_FALSE(image->timesDiffer(5, 10));
  EXPECT_EQ(image->valueAtTime(RationalTime(19, 2)), first);

  // Three owners: the local `first` and the keyframes at 0 and 10. The read just above leaves no
  // owner behind.
  EXPECT_EQ(first.use_count(), 3);
  EXPECT_EQ(image->setKeyFrameValue(10, lookalike), first);
  // The keyframe at 10 has let go, and the value returned by the call above died with its
  // statement. The local and the keyframe at 0 remain.
  EXPECT_EQ(first.use_count(), 2);
  EXPECT_TRUE(image->timesDiffer(5, 10));
  EXPECT_EQ(image->valueAtTime(10), lookalike);
}

TEST_F(LeftParameterColorImage, EveryParameterOfAValueTypeSharesOneStepInterpolater) {
  auto first = std::make_shared<LeftParameter<Color>>(project, "a", nullptr);
  auto second = std::make_shared<LeftParameter<Color>>(project, "b", nullptr);

  // Neither the parameter nor the time asked for makes a difference; both calls give the same
  // object.
  EXPECT_EQ(first->interpolaterAtTime(0), second->interpolaterAtTime(7));
  EXPECT_EQ(first->interpolaterAtTime(0), LeftInterpolater<Color>::instance());
  EXPECT_EQ(first->interpolaterAtTime(0)->ident(), "left");
  EXPECT_EQ(first->interpolaterParameter(), nullptr);
}

TEST_F(LeftParameterColorImage, RefusesAKeyFrameThatCarriesAnInterpolater) {
  auto colour = std::make_shared<LeftParameter<Color>>(project, "tint", nullptr);
  colour->setKeyFrame(0, black, 0);
  auto own = std::make_shared<KeyFrame<Color>>(project, 4, Color::white(), 0);
  // The shared step interpolater counts as the keyframe's own as soon as it is set on it, although
  // the parameter would step with the same object anyway.
  own->setInterpolater(LeftInterpolater<Color>::instance());

  EXPECT_TRUE(refusedAt([&] { colour->setKeyFrame(own); }, 4));
  // The refusal names the keyframe's own time, 4, and not the time 0 that was to be replaced.
  EXPECT_TRUE(refusedAt([&] { colour->replaceKeyFrame(0, own); }, 4));
  // Neither refusal may touch what is stored: the one keyframe and its black remain.
  EXPECT_EQ(colour->numKeyFrames(), 1);
  EXPECT_EQ(colour->valueAtTime(0), black);
}

TEST_F(LeftParameterColorImage, CloneHasItsOwnKeyFramesAndNoObservers) {
  auto colour = std::make_shared<LeftParameter<Color>>(project, "tint", nullptr);
  colour->setKeyFrame(0, Color::white(), 0);
  colour->setKeyFrame(10, black, 0);
  testing::UpdateCounter counter;
  // Attached before cloning, so a clone that took its observers along would count the change made
  // to the copy below.
  colour->attach(&counter);

  // The shared pointer takes over the new object at once, so the test has nothing to delete.
  std::shared_ptr<LeftParameter<Color>> copy(colour->clone());
  copy->setKeyFrameValue(10, Color(1, 2, 3, 4));

  EXPECT_EQ(copy->name(), "tint");
  EXPECT_EQ(copy->valueAtTime(0), Color::white());
  EXPECT_EQ(copy->valueAtTime(10), Color(1, 2, 3, 4));
  EXPECT_EQ(colour->valueAtTime(10), black);
  EXPECT_EQ(counter.count(), 0);

  ImageValue const still = anImage();
  auto image = std::make_shared<LeftParameter<ImageValue>>(project, "matte", nullptr);
  image->setKeyFrame(0, still, 0);
  std::shared_ptr<LeftParameter<ImageValue>> imageCopy(image->clone());
  // The clone refers to the same image object but holds it in a keyframe of its own. Cloning
  // copies the pointer, not the picture.
  EXPECT_EQ(imageCopy->valueAtTime(0), still);
  EXPECT_NE(imageCopy->keyFrameAtTime(0), image->keyFrameAtTime(0));
}

TEST_F(LeftParameterColorImage, DispatchesToTheColourAndImageOperations) {
  auto colour = std::make_shared<LeftParameter<Color>>(project, "tint", nullptr);
  auto image = std::make_shared<LeftParameter<ImageValue>>(project, "matte", nullptr);
  testing::ParameterDispatchRecorder recorder;

  colour->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
  // Colours have number 12. Images have 5, recorded as -5 below because that call goes through the
  // const dispatcher.
  EXPECT_EQ(recorder.position, 12);
  EXPECT_EQ(recorder.parameter, colour.get());
  std::as_const(*image).receiveDispatcher(static_cast<ConstParameterDispatcher&>(recorder));
  EXPECT_EQ(recorder.position, -5);
  EXPECT_EQ(recorder.parameter, image.get());
}

TEST_F(LeftParameterColorImage, WritesColoursClampedAndEmptyImagesAsANullAddress) {
  auto colour = std::make_shared<LeftParameter<Color>>(project, "tint", nullptr);
  colour->setKeyFrame(0, Color(300, -4, 7, 255), 0);
  auto image = std::make_shared<LeftParameter<ImageValue>>(project, "matte", nullptr);
  image->setKeyFrame(0, nullptr, 0);

  // Out of range components are limited in the text, 300 to 255 and -4 to 0. The gap after the id
  // is where the attribute text would stand, which is empty here.
  EXPECT_EQ(writeXml(*colour),
            "<Parameter id=\"1\"  >\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"0/1\" value=\"(255,0,7,255)\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</Parameter>\n");
  // Ids start again at 1 for each call of `writeXml`. A null image is written as 0.
  EXPECT_EQ(writeXml(*image),
            "<Parameter id=\"1\"  >\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"0/1\" value=\"0\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</Parameter>\n");

  // An image is written as its address in the stream's pointer form.
  ImageValue const still = anImage();
  image->setKeyFrameValue(0, still);
  std::ostringstream address;
  // The address changes from run to run, so the expected text is built with a stream instead of
  // being spelled out.
  address << static_cast<void const*>(still.get());
  EXPECT_EQ(writeXml(*image),
            "<Parameter id=\"1\"  >\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"0/1\" value=\"" +
                address.str() +
                "\" leadInLength=\"0/1\" />\n"
                " </Keyframes>\n"
                "</Parameter>\n");
}

}  // namespace
}  // namespace Orvanta
