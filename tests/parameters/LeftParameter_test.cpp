/*
 * Exercises the parameter that holds the value of one keyframe until the next, with ints, texts,
 * keystrokes and interpolaters as values. A fixture makes the parameters on one shared project;
 * the tests then set keyframes and look at the result by time, through a clone, after a move to
 * another project or as XML. Dispatch is checked with a recorder that overwrites its two fields on
 * each call, so they have to be read before the next one. The tests of refused keyframes also
 * check that the stored ones are unchanged.
 */
#include "orvanta/parameters/LeftParameter.h"

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <memory>
#include <string>

#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/model/Scalable.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "orvanta/parameters/LinearInterpolater.h"
#include "orvanta/parameters/ParameterDispatcher.h"
#include "support/commands/FailingAllocations.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/ScopedGroupingLocale.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::refusedAt;
using testing::writeXml;

// Records the position of the operation called and the parameter it was given.
class LeftRecordingDispatcher : public ParameterDispatcher, public ConstParameterDispatcher {
 public:
  // Each value type has a number. The overloads for non-const parameters record it as it is, the
  // const ones further down record it negated, so the sign shows which interface was called.
  void dispatchParameter(std::shared_ptr<Parameter<KeystrokeData>> p) override { got(1, p); }
  void dispatchParameter(std::shared_ptr<Parameter<CaptionData>> p) override { got(2, p); }
  void dispatchParameter(std::shared_ptr<Parameter<std::list<Rect<float>>>> p) override {
    got(3, p);
  }
  void dispatchParameter(std::shared_ptr<Parameter<std::string>> p) override { got(4, p); }
  void dispatchParameter(std::shared_ptr<Parameter<std::shared_ptr<IMFile>>> p) override {
    got(5, p);
  }
  void dispatchParameter(std::shared_ptr<Parameter<int>> p) override { got(6, p); }
  void dispatchParameter(std::shared_ptr<Parameter<float>> p) override { got(7, p); }
  void dispatchParameter(std::shared_ptr<Parameter<double>> p) override { got(8, p); }
  void dispatchParameter(std::shared_ptr<Parameter<TransformMatrix>> p) override { got(9, p); }
  void dispatchParameter(std::shared_ptr<Parameter<Rect<float>>> p) override { got(10, p); }
  void dispatchParameter(std::shared_ptr<Parameter<Point>> p) override { got(11, p); }
  void dispatchParameter(std::shared_ptr<Parameter<Color>> p) override { got(12, p); }
  void dispatchParameter(std::shared_ptr<Parameter<AudioPosition>> p) override { got(13, p); }
  // From here on the values are themselves interpolaters, with one overload for each type they
  // interpolate.
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<TransformMatrix>>>> p) override {
    got(14, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<int>>>> p) override {
    got(15, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<float>>>> p) override {
    got(16, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<double>>>> p) override {
    got(17, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<Rect<float>>>>> p) override {
    got(18, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<Point>>>> p) override {
    got(19, p);
  }
  // The number 20 is left out, here and in the const half, where the twin of this overload is -21.
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<AudioPosition>>>> p) override {
    got(21, p);
  }

  // The const half repeats the numbers above with the sign turned. The two have to stay in step,
  // because the dispatch test compares a const call with the negated number of the plain one.
  void dispatchParameter(std::shared_ptr<Parameter<KeystrokeData> const> p) override { got(-1, p); }
  void dispatchParameter(std::shared_ptr<Parameter<CaptionData> const> p) override { got(-2, p); }
  void dispatchParameter(std::shared_ptr<Parameter<std::list<Rect<float>>> const> p) override {
    got(-3, p);
  }
  void dispatchParameter(std::shared_ptr<Parameter<std::string> const> p) override { got(-4, p); }
  void dispatchParameter(std::shared_ptr<Parameter<std::shared_ptr<IMFile>> const> p) override {
    got(-5, p);
  }
  void dispatchParameter(std::shared_ptr<Parameter<int> const> p) override { got(-6, p); }
  void dispatchParameter(std::shared_ptr<Parameter<float> const> p) override { got(-7, p); }
  void dispatchParameter(std::shared_ptr<Parameter<double> const> p) override { got(-8, p); }
  void dispatchParameter(std::shared_ptr<Parameter<TransformMatrix> const> p) override {
    got(-9, p);
  }
  void dispatchParameter(std::shared_ptr<Parameter<Rect<float>> const> p) override { got(-10, p); }
  void dispatchParameter(std::shared_ptr<Parameter<Point> const> p) override { got(-11, p); }
  void dispatchParameter(std::shared_ptr<Parameter<Color> const> p) override { got(-12, p); }
  void dispatchParameter(std::shared_ptr<Parameter<AudioPosition> const> p) override {
    got(-13, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<TransformMatrix>>> const> p) override {
    got(-14, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<int>>> const> p) override {
    got(-15, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<float>>> const> p) override {
    got(-16, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<double>>> const> p) override {
    got(-17, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<Rect<float>>>> const> p) override {
    got(-18, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<Point>>> const> p) override {
    got(-19, p);
  }
  void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<AudioPosition>>> const> p) override {
    got(-21, p);
  }

  // No overload records 0, so a first dispatch that never arrives cannot pass for a real one.
  int position = 0;
  // Kept without a type, since the parameters handed over have many. It is the address of the
  // `Parameter` part, so comparing it with a `LeftParameter` address relies on the two being the
  // same.
  void const* parameter = nullptr;

 private:
  // `P` is deduced together with its constness, so this one template serves both halves.
  template <typename P>
  void got(int at, std::shared_ptr<P> const& p) {
    position = at;
    // Only the address is kept; the recorder does not prolong the parameter's life.
    parameter = p.get();
  }
};

class Scalar : public Scalable {
 public:
  // Thirty scaled units to one unit of time, which makes one scaled unit 1/30.
  SafeRational rationalScalar() const override { return SafeRational(30); }
};

class LeftParameterTest : public ::testing::Test {
 protected:
  // The defaults serve tests where neither the name nor an owner matters. The scalable is passed
  // on as a plain pointer, so the test has to keep it alive.
  template <typename T>
  std::shared_ptr<LeftParameter<T>> make(std::string const& name = "level",
                                         Scalable const* scalable = nullptr) {
    return std::make_shared<LeftParameter<T>>(project, name, scalable);
  }

  // gtest makes a new fixture for each test, so a test may reset this pointer without disturbing
  // the others.
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
};

TEST_F(LeftParameterTest, IsNamedAndDescribedAndStepsThroughTheSharedStepInterpolater) {
  auto const first = make<int>("opacity");
  auto const second = make<int>("mode");
  EXPECT_EQ(first->name(), "opacity");
  EXPECT_EQ(first->description(), "");
  EXPECT_EQ(first->interpolaterAtTime(0), LeftInterpolater<int>::instance());
  // A different parameter and a different time still give the same object.
  EXPECT_EQ(first->interpolaterAtTime(-7), second->interpolaterAtTime(RationalTime(9, 2)));
  EXPECT_EQ(first->interpolaterParameter(), nullptr);
}

TEST_F(LeftParameterTest, RefusesKeyFramesWithAnInterpolaterOfTheirOwn) {
  auto const parameter = make<int>();
  // The keyframe that has to survive both refusals below.
  parameter->setKeyFrame(20, 1, 0);
  auto const own = std::make_shared<KeyFrame<int>>(project, 9, 2, 0);
  own->setInterpolater(LeftInterpolater<int>::instance());

  EXPECT_TRUE(refusedAt([&] { parameter->setKeyFrame(own); }, 9));
  // 20 is the time to be replaced, but the refusal names 9, the time of the keyframe that was
  // turned down.
  EXPECT_TRUE(refusedAt([&] { parameter->replaceKeyFrame(20, own); }, 9));
  EXPECT_EQ(parameter->numKeyFrames(), 1);
  EXPECT_EQ(parameter->keyFrameAtTime(20)->value(), 1);
}

// A parameter moves to another project whole, making nothing: its name, its metadata and every
// keyframe it stores, the one handed out with its metadata, and the one kept as plain data, made
// bound to the new project when asked for. There it stores them again.
TEST_F(LeftParameterTest, SwitchingThreadsafeMovesTheParameterWithItsNameMetadataAndKeyFrames) {
  auto const parameter = make<int>();
  parameter->setKeyFrame(0, 1, 0);
  parameter->setKeyFrame(10, 2, 0);
  // The result is dropped; the call is here so that the ident has already been asked for when the
  // switch comes.
  parameter->identAttribute();
  parameter->addMetaData("note", "level");
  // The keyframe at 10 is asked for before the switch and held on to, while the one at 0 is first
  // asked for afterwards. That covers both ways a keyframe can be stored.
  auto const handedOut = parameter->keyFrameAtTime(10);
  handedOut->addMetaData("note", "second");
  auto const other = std::make_shared<testing::FakeProject>();

  // -1 is no possible count, so the check for 0 below cannot pass unless the count was really
  // taken.
  int allocated = -1;
  {
    // The limit of 1 << 30 allocations is far more than a switch could need, so nothing is made to
    // fail here and the object serves as a counter.
    testing::FailingAllocations const counting(1 << 30);
    parameter->switchThreadsafe(other);
    allocated = counting.succeeded();
  }
  // Checked after the scope has closed, so that nothing gtest allocates for itself is counted.
  EXPECT_EQ(allocated, 0);
  // Drops the fixture's hold on the first project, so what follows has to manage with `other`.
  // `make` must not be called in this test after this point.
  project.reset();
  EXPECT_EQ(parameter->name(), "level");
  EXPECT_EQ(parameter->metaDataValue("note"), "level");
  EXPECT_EQ(handedOut->metaDataValue("note"), "second");
  // `projectMutex` gives a weak reference; `other` is still held by the test, so locking it yields
  // the new project.
  EXPECT_EQ(handedOut->projectMutex().lock(), other);
  // This keyframe was never handed out before the switch, and still it comes bound to the new
  // project.
  EXPECT_EQ(parameter->keyFrameAtTime(0)->projectMutex().lock(), other);

  // `removeKeyFrame` hands over the keyframe it takes out, and the same one goes straight back in
  // at its own time, 0.
  parameter->setKeyFrame(parameter->removeKeyFrame(0));
  // Replaces the keyframe by itself. What comes back is the one that was stored at 10, so this
  // also shows that it is still the very object handed out before the switch.
  EXPECT_EQ(parameter->replaceKeyFrame(10, handedOut), handedOut);
  EXPECT_EQ(parameter->valueAtTime(0), 1);
}

TEST_F(LeftParameterTest, AClonesKeyFramesAreItsOwn) {
  // Declared first so that it outlives both the parameter and its copy, which use it through its
  // address.
  Scalar const thirty;
  auto const parameter = make<int>("level", &thirty);
  parameter->setKeyFrame(0, 1, 0);
  parameter->setKeyFrame(10, 5, 3);
  parameter->addMetaData("note", "kept");
  testing::UpdateCounter counter;
  parameter->attach(&counter);

  auto const copy = sharedClone(*parameter);
  EXPECT_EQ(copy->metaDataValue("note"), "kept");
  // The note has the same value in both, but each parameter has an attribute object of its own.
  EXPECT_NE(copy->metaDataAttribute("note"), parameter->metaDataAttribute("note"));
  EXPECT_EQ(copy->name(), "level");
  EXPECT_NE(copy->identAttribute(), parameter->identAttribute());
  // Dereferenced on purpose: the times are compared by content.
  EXPECT_EQ(*copy->keyFrameTimes(), *parameter->keyFrameTimes());
  EXPECT_NE(copy->keyFrameAtTime(10), parameter->keyFrameAtTime(10));
  EXPECT_EQ(copy->keyFrameAtTime(10)->value(), 5);
  EXPECT_EQ(copy->keyFrameAtTime(10)->leadInLength(), RationalTime(3));
  // 599/60 is 1/60 before 10. Times 30 that is half a scaled unit, less than one, so the value of
  // the coming keyframe shows. A copy without the scalable would answer 1 here.
  EXPECT_EQ(copy->valueAtTime(RationalTime(599, 60)), 5);  // the same scalable owner

  // A change to the copy must neither alter the original's value nor reach the observer attached
  // to the original.
  copy->setKeyFrameValue(10, 6);
  EXPECT_EQ(parameter->valueAtTime(10), 5);
  EXPECT_EQ(counter.count(), 0);
  parameter->detach(&counter);
}

TEST_F(LeftParameterTest, DispatchesToTheOperationOfItsValueType) {
  LeftRecordingDispatcher dispatcher;
  // One dispatcher serves all the checks and keeps its last result, so each expectation stands
  // directly after the call it belongs to.
  auto check = [&](auto const& parameter, int position) {
    parameter->receiveDispatcher(static_cast<ParameterDispatcher&>(dispatcher));
    EXPECT_EQ(dispatcher.position, position);
    EXPECT_EQ(dispatcher.parameter, parameter.get());
    std::as_const(*parameter).receiveDispatcher(static_cast<ConstParameterDispatcher&>(dispatcher));
    EXPECT_EQ(dispatcher.position, -position);
  };
  check(make<KeystrokeData>(), 1);
  check(make<std::string>(), 4);
  check(make<int>(), 6);
  check(make<double>(), 8);
  // An interpolater of ints as a value has a number of its own, 15, and is not taken for the plain
  // int with number 6.
  check(make<std::shared_ptr<Interpolater<int>>>(), 15);
}

TEST_F(LeftParameterTest, WritesAParameterElementAroundItsKeyFrames) {
  auto const parameter = make<int>();
  EXPECT_EQ(writeXml(*parameter), "<Parameter id=\"1\"  />\n");

  // Set in reverse order on purpose. The text below lists the keyframes by time, and the ids
  // follow the order of writing, so time 0 gets id 2 although it was set last.
  parameter->setKeyFrame(5, -7, RationalTime(1, 2));
  parameter->setKeyFrame(0, 3, 0);
  // Depth 1 moves each line one space to the right of where depth 0 puts it. The attribute text is
  // copied in after the id.
  EXPECT_EQ(writeXml(*parameter, nullptr, 1, "name=\"level\""),
            " <Parameter id=\"1\"  name=\"level\">\n"
            "  <Keyframes>\n"
            "  <Keyframe id=\"2\"  time=\"0/1\" value=\"3\" leadInLength=\"0/1\" />\n"
            "  <Keyframe id=\"3\"  time=\"5/1\" value=\"-7\" leadInLength=\"1/2\" />\n"
            "  </Keyframes>\n"
            " </Parameter>\n");
}

TEST_F(LeftParameterTest, IntegersStepAndAreWrittenInPlainDecimal) {
  auto const parameter = make<int>();
  parameter->setKeyFrame(0, 3, 0);
  parameter->setKeyFrame(10, 7, 0);
  EXPECT_EQ(parameter->valueAtTime(5), 3);
  EXPECT_EQ(parameter->valueAtTime(10), 7);
  EXPECT_EQ(parameter->valueAtTime(20), 7);
  // Before the first keyframe there is nothing earlier to hold, so the first value answers.
  EXPECT_EQ(parameter->valueAtTime(-5), 3);

  auto const values = make<int>();
  // The two ends of the int range have to pass through storing and writing unchanged.
  values->setKeyFrame(0, INT_MAX, 0);
  values->setKeyFrame(1, INT_MIN, 0);
  values->setKeyFrame(2, 1234567, 0);
  EXPECT_EQ(values->valueAtTime(0), INT_MAX);
  EXPECT_EQ(values->valueAtTime(1), INT_MIN);
  // Stays in force until the test ends. Under a locale that groups digits 1234567 could gain
  // separators, but the file text has to be the same wherever it is written.
  testing::ScopedGroupingLocale grouping;
  EXPECT_EQ(writeXml(*values),
            "<Parameter id=\"1\"  >\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"0/1\" value=\"2147483647\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"3\"  time=\"1/1\" value=\"-2147483648\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"4\"  time=\"2/1\" value=\"1234567\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</Parameter>\n");
}

TEST_F(LeftParameterTest, TextsStepAreComparedByteByByteAndEscaped) {
  auto const parameter = make<std::string>("text");
  parameter->setKeyFrame(0, "first", 0);
  parameter->setKeyFrame(10, "second", 0);
  EXPECT_EQ(parameter->valueAtTime(5), "first");
  EXPECT_EQ(parameter->valueAtTime(-5), "first");
  EXPECT_EQ(parameter->valueAtTime(10), "second");
  EXPECT_EQ(parameter->valueAtTime(20), "second");

  auto const variants = make<std::string>("text");
  // A trailing blank and a change of case each make a different text. Only the last two keyframes,
  // which match in each byte, read as equal.
  variants->setKeyFrame(0, "Same", 0);
  variants->setKeyFrame(1, "Same ", 0);
  variants->setKeyFrame(2, "same", 0);
  variants->setKeyFrame(3, "same", 0);
  EXPECT_TRUE(variants->timesDiffer(0, 1));
  EXPECT_TRUE(variants->timesDiffer(0, 2));
  EXPECT_FALSE(variants->timesDiffer(2, 3));

  // Both the value read and the one handed back on replacing are changed here; the stored text has
  // to stay as it was set.
  std::string copy = parameter->valueAtTime(0);
  copy += "!";
  std::string previous = parameter->setKeyFrameValue(0, "<a & \"b\">");
  previous += "!";
  EXPECT_EQ(parameter->valueAtTime(0), "<a & \"b\">");
  // An empty text is a value too: the keyframe stays, and its value attribute is written with
  // nothing inside.
  parameter->setKeyFrameValue(10, "");
  EXPECT_EQ(parameter->valueAtTime(10), "");
  // The quotes, the ampersand and both angle brackets are escaped, because the value stands inside
  // a quoted attribute.
  EXPECT_EQ(writeXml(*parameter),
            "<Parameter id=\"1\"  >\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"0/1\" value=\"&lt;a &amp; &quot;b&quot;&gt;\" "
            "leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"3\"  time=\"10/1\" value=\"\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</Parameter>\n");
}

// The flags default to 0, so tests that only care about the character or the position can leave
// them out.
KeystrokeData keystroke(int character, int position, std::int32_t eventFlags = 0) {
  KeystrokeData data(character, KeystrokeData::Position{position});
  data.setEventFlags(eventFlags);
  return data;
}

TEST_F(LeftParameterTest, KeystrokesDifferByCharacterAndStepAsWholeRecords) {
  auto const sameKey = make<KeystrokeData>("keyboardAction");
  // Same character, but another position and other flags: the two records count as equal, so the
  // times do not differ although the contents do.
  sameKey->setKeyFrame(0, keystroke(65, 1, 0), 0);
  sameKey->setKeyFrame(10, keystroke(65, 2, 4), 0);
  EXPECT_FALSE(sameKey->timesDiffer(0, 10));
  // The neighbours compare equal, and then the earlier one is the answer. It has to be that record
  // whole, with position 1 and flags 0, and no mixture of the two.
  KeystrokeData const between = sameKey->valueAtTime(5);
  EXPECT_EQ(between.character(), 65);
  EXPECT_EQ(between.position(), 1);
  EXPECT_EQ(between.eventFlags(), 0);

  auto const otherKey = make<KeystrokeData>("keyboardAction");
  otherKey->setKeyFrame(0, keystroke(65, 0), 0);
  otherKey->setKeyFrame(10, keystroke(66, 0), 0);
  EXPECT_TRUE(otherKey->timesDiffer(0, 10));
  EXPECT_EQ(otherKey->valueAtTime(5).character(), 65);

  // The old record comes back with position 2 and flags 4. So the second keystroke was stored in
  // full, although it compared equal to the first.
  KeystrokeData const previous = sameKey->setKeyFrameValue(10, keystroke(67, 3, 1));
  EXPECT_EQ(previous.character(), 65);
  EXPECT_EQ(previous.position(), 2);
  EXPECT_EQ(previous.eventFlags(), 4);
  // There is no keyframe at 5 to change. That a value can be read at that time is not enough.
  EXPECT_TRUE(refusedAt([&] { sameKey->setKeyFrameValue(5, keystroke(1, 1)); }, 5));
  // An empty parameter cannot be read, and the refusal names time 0 and not the 3 that was asked
  // for.
  EXPECT_TRUE(refusedAt([&] { make<KeystrokeData>()->valueAtTime(3); }, 0));
}

TEST_F(LeftParameterTest, KeystrokesAreWrittenAsCharacterAndPosition) {
  auto const parameter = make<KeystrokeData>("keyboardAction");
  // The flags of 7 leave no trace in the text below, which holds the character and the position
  // only. A negative character is written as it is.
  parameter->setKeyFrame(0, keystroke(65, 2, 7), 0);
  parameter->setKeyFrame(1, keystroke(-3, 0), 0);
  EXPECT_EQ(writeXml(*parameter),
            "<Parameter id=\"1\"  >\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"0/1\" value=\"{65,2}\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"3\"  time=\"1/1\" value=\"{-3,0}\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</Parameter>\n");
}

using InterpolaterValue = std::shared_ptr<Interpolater<int>>;

TEST_F(LeftParameterTest, InterpolaterValuesAreWrittenAsTheirIdents) {
  auto const parameter = make<InterpolaterValue>("interpolater");
  // The interpolaters are only stored values here. The parameter steps from one to the other, so
  // time 3 reads the linear one whole and nothing is blended.
  parameter->setKeyFrame(0, LinearInterpolater<int>::instance(), 0);
  parameter->setKeyFrame(5, LeftInterpolater<int>::instance(), 0);
  EXPECT_EQ(parameter->valueAtTime(3), LinearInterpolater<int>::instance());
  EXPECT_EQ(parameter->valueAtTime(100), LeftInterpolater<int>::instance());
  // A value of this kind is written by its ident: `linr` for the linear interpolater and `left`
  // for the step one.
  EXPECT_EQ(writeXml(*parameter, nullptr, 0, "name=\"interpolater\""),
            "<Parameter id=\"1\"  name=\"interpolater\">\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"3\"  time=\"5/1\" value=\"left\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</Parameter>\n");
}

TEST_F(LeftParameterTest, AnEmptyInterpolaterValueIsNeverStored) {
  auto const parameter = make<InterpolaterValue>("interpolater");
  parameter->setKeyFrame(0, LinearInterpolater<int>::instance(), 0);
  // A keyframe on its own accepts a null value; it is the parameter that will not store one.
  auto const empty = std::make_shared<KeyFrame<InterpolaterValue>>(project, 5, nullptr, 0);
  // Unlike an image, an interpolater value may not be null. The time named is the one passed in,
  // 7.
  EXPECT_TRUE(refusedAt([&] { parameter->setKeyFrame(7, nullptr, 0); }, 7));
  EXPECT_TRUE(refusedAt([&] { parameter->setKeyFrame(empty); }, 5));
  // Here the refusal names the time to be replaced, 0, and not the keyframe's own time, 5. For a
  // keyframe that carries an interpolater it is the other way round.
  EXPECT_TRUE(refusedAt([&] { parameter->replaceKeyFrame(0, empty); }, 0));
  EXPECT_TRUE(refusedAt([&] { parameter->setKeyFrameValue(0, nullptr); }, 0));
  // Four ways in, and none of them changed the keyframe stored at 0.
  EXPECT_EQ(parameter->numKeyFrames(), 1);
  EXPECT_EQ(parameter->valueAtTime(0), LinearInterpolater<int>::instance());
  // The turned-down keyframe can still be written by itself: it is the first element of its text
  // and so gets id 1, and the null value becomes an empty attribute.
  EXPECT_EQ(writeXml(*empty),
            "<Keyframe id=\"1\"  time=\"5/1\" value=\"\" leadInLength=\"0/1\" />\n");
}

}  // namespace
}  // namespace Orvanta
