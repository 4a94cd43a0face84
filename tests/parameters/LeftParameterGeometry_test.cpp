// The step parameters of rectangles, points and lists of rectangles: the recorded caret,
// window, region and cursor positions and the dirty rectangles of a screen recording.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/model/xml_representation.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/LinearInterpolater.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/parameters/ParameterDispatchRecorder.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/Limits.h"
#include "support/text/TextForm.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::kNan;
using testing::kNanF;
using testing::refusedAt;
using testing::writeXml;

using RectF = Rect<float>;
using Rects = std::list<RectF>;

// Builds step parameters of the different value types on one project and without a scalable, so a
// value changes exactly at its keyframe.
class LeftParameterGeometry : public ::testing::Test {
 protected:
  // `T` cannot be deduced from a name, so callers spell it out, as in
  // `make<Point>("cursorLocation")`.
  template <typename T>
  std::shared_ptr<LeftParameter<T>> make(std::string const& name) {
    return std::make_shared<LeftParameter<T>>(project, name, nullptr);
  }

  // A parameter holding `first` at time 0 and `second` at time 10.
  template <typename T>
  std::shared_ptr<LeftParameter<T>> twoKeyFrames(T const& first, T const& second) {
    // The lead-ins are 0 and there is no owner, so times before 10 read `first`, those before 0
    // included, and times from 10 on read `second`.
    auto parameter = make<T>("recorded");
    parameter->setKeyFrame(0, first, 0);
    parameter->setKeyFrame(10, second, 0);
    return parameter;
  }

  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
};

// ---- Value at a time

TEST_F(LeftParameterGeometry, EachValueTypeHoldsTheEarlierKeyframeUntilTheNext) {
  // The three parameters differ in their value type only and are read at the same times below.
  RectF const caret(0, 0, 100, 100);
  RectF const moved(100, 100, 200, 200);
  auto const rects = twoKeyFrames(caret, moved);
  Point const origin;
  Point const far(100, 50, -20);
  auto const points = twoKeyFrames(origin, far);
  // Both lists start with the same rectangle, so only the second one tells them apart.
  Rects const some{RectF(0, 0, 100, 50)};
  Rects const more{RectF(0, 0, 100, 50), RectF(10.5F, 20, 30, 40)};
  auto const lists = twoKeyFrames(some, more);

  // From before the first keyframe up to half a unit before the second; the earlier value has to
  // hold throughout.
  for (RationalTime const before :
       {RationalTime(-3), RationalTime(0), RationalTime(5), RationalTime(9), RationalTime(19, 2)}) {
    EXPECT_EQ(rects->valueAtTime(before), caret) << before;
    EXPECT_EQ(points->valueAtTime(before), origin) << before;
    EXPECT_EQ(lists->valueAtTime(before), some) << before;
  }
  // The new value counts from the keyframe's own time on and then holds without end, so 1000 reads
  // the same as 10.
  for (RationalTime const after : {RationalTime(10), RationalTime(1000)}) {
    EXPECT_EQ(rects->valueAtTime(after), moved) << after;
    EXPECT_EQ(points->valueAtTime(after), far) << after;
    EXPECT_EQ(lists->valueAtTime(after), more) << after;
  }

  // A lead-in before the second keyframe limits where keyframes go, not the values.
  points->setKeyFrameLeadInLength(10, 4);
  // The lead-in of 4 covers the times from 6 to 10. 19/2 lies inside it and still reads the first
  // value, while a new keyframe at 7 is refused.
  EXPECT_EQ(points->valueAtTime(RationalTime(19, 2)), origin);
  EXPECT_TRUE(refusedAt([&] { points->setKeyFrame(7, far, 0); }, 7));
}

TEST_F(LeftParameterGeometry, EveryParameterOfAValueTypeSharesOneStepInterpolater) {
  auto const caret = make<RectF>("caretLocation");
  auto const window = make<RectF>("topmostWindowCoordinates");
  auto const cursor = make<Point>("cursorLocation");
  auto const dirty = make<Rects>("dirtyRects");

  // Two parameters asked at two different times, 0 and -7, answer with one object.
  EXPECT_EQ(caret->interpolaterAtTime(0), window->interpolaterAtTime(-7));
  EXPECT_EQ(caret->interpolaterAtTime(0), LeftInterpolater<RectF>::instance());
  EXPECT_EQ(cursor->interpolaterAtTime(3), LeftInterpolater<Point>::instance());
  EXPECT_EQ(dirty->interpolaterAtTime(3), LeftInterpolater<Rects>::instance());
  // Interpolaters of two value types are unrelated types whose pointers cannot be compared
  // directly, so both go through a plain address.
  EXPECT_NE(static_cast<void const*>(cursor->interpolaterAtTime(0).get()),
            static_cast<void const*>(caret->interpolaterAtTime(0).get()));
  EXPECT_EQ(cursor->interpolaterAtTime(0)->ident(), "left");
  EXPECT_EQ(dirty->interpolaterAtTime(0)->ident(), "left");
  EXPECT_EQ(caret->interpolaterParameter(), nullptr);
  EXPECT_EQ(dirty->interpolaterParameter(), nullptr);
}

// ---- Equality: timesDiffer, and the shortcut of equal neighbours

TEST_F(LeftParameterGeometry, RectanglesCompareEachComponentExactly) {
  struct Case {
    RectF first;
    RectF second;
    bool differ;
  };
  // Zero and minus zero compare equal in floating point and so are one value. There is no
  // tolerance for near values: 2.000001F lies four float steps above 2 and already counts as a
  // difference.
  for (Case const& c : {Case{RectF(1, 2, 3, 4), RectF(1, 2, 3, 4), false},
                        Case{RectF(0, 0, 3, 4), RectF(-0.0F, -0.0F, 3, 4), false},
                        Case{RectF(1, 2, 3, 4), RectF(1, 2, 3, 5), true},
                        Case{RectF(1, 2, 3, 4), RectF(1, 2.000001F, 3, 4), true}}) {
    EXPECT_EQ(twoKeyFrames(c.first, c.second)->timesDiffer(0, 10), c.differ)
        << c.first << " " << c.second;
  }

  // A NaN component is unequal even to itself, and is stored and returned as it is.
  auto const withNan = make<RectF>("caretLocation");
  withNan->setKeyFrame(0, RectF(1, kNanF, 3, 4), 0);
  // Both times are 0, so the value is compared with itself; no shortcut for equal times may hide
  // the NaN.
  EXPECT_TRUE(withNan->timesDiffer(0, 0));
  EXPECT_TRUE(std::isnan(withNan->valueAtTime(5).y()));
  // The second constructor argument is y and the fourth is the height. The NaN in one does not
  // disturb the other.
  EXPECT_EQ(withNan->valueAtTime(5).height(), 4);
}

TEST_F(LeftParameterGeometry, PointsCompareEachCoordinateExactly) {
  EXPECT_FALSE(twoKeyFrames(Point(1, 2, 3), Point(1, 2, 3))->timesDiffer(0, 10));
  // Minus zero is the same coordinate as zero here too, although the two are written differently
  // as text.
  EXPECT_FALSE(twoKeyFrames(Point(0, 1, 0), Point(-0.0, 1, -0.0))->timesDiffer(0, 10));
  EXPECT_TRUE(twoKeyFrames(Point(1, 2, 3), Point(1, 2, 4))->timesDiffer(0, 10));
  // 20 and 30 both lie past the last keyframe, so both read the point with the NaN, which is
  // unequal to itself.
  EXPECT_TRUE(twoKeyFrames(Point(1, 2, 3), Point(1, kNan, 3))->timesDiffer(20, 30));
  // The same ahead of the keyframes: -1 and 0 both read the first point.
  EXPECT_TRUE(twoKeyFrames(Point(1, kNan, 3), Point(1, 2, 3))->timesDiffer(-1, 0));
}

TEST_F(LeftParameterGeometry, ListsCompareRectangleByRectangleInOrder) {
  RectF const a(0, 0, 100, 50);
  RectF const b(10.5F, 20, 30, 40);
  struct Case {
    Rects first;
    Rects second;
    bool differ;
  };
  // Length and order both count. The same two rectangles swapped make a different list, and a list
  // that only begins like the other differs whichever of the two is shorter. Two empty lists are
  // equal.
  for (Case const& c : {
           Case{{}, {}, false},
           Case{{a, b}, {a, b}, false},
           Case{{a, a}, {a, a}, false},
           Case{{RectF(0, 0, 1, 1)}, {RectF(-0.0F, 0, 1, 1)}, false},
           Case{{a, b}, {b, a}, true},
           Case{{a}, {a, b}, true},
           Case{{a, b}, {a}, true},
           Case{{}, {a}, true},
       }) {
    // The standard library gives std::list no stream operator, so the failure message uses gtest's
    // own printer.
    EXPECT_EQ(twoKeyFrames(c.first, c.second)->timesDiffer(0, 10), c.differ)
        << ::testing::PrintToString(c.first) << " " << ::testing::PrintToString(c.second);
  }

  // A list holding a NaN differs from itself, but is still the value between keyframes.
  Rects const withNan{a, RectF(kNanF, 0, 1, 1)};
  auto const dirty = twoKeyFrames(withNan, Rects{a});
  // Times 1 and 2 both lie before the second keyframe and read the same list, yet its NaN makes
  // them differ.
  EXPECT_TRUE(dirty->timesDiffer(1, 2));
  Rects const between = dirty->valueAtTime(5);
  // Stops the test here on a wrong size, because `back()` below is undefined for an empty list.
  ASSERT_EQ(between.size(), 2u);
  EXPECT_TRUE(std::isnan(between.back().x()));
}

// The step interpolater is consulted only for unequal neighbours; equal ones return the
// earlier value without it.
TEST_F(LeftParameterGeometry, TheStepInterpolaterAnswersTheEarlierValue) {
  Rects const a{RectF(1, 2, 3, 4)};
  Rects const b{RectF(5, 6, 7, 8), RectF(1, 2, 3, 4)};
  auto const step = LeftInterpolater<Rects>::instance();
  // The two calls swap the lists, so the answer has to follow the place of the argument and not
  // something in the lists, such as their length.
  EXPECT_EQ(step->interpolate(a, b, 0, 10, 5, 0), a);
  EXPECT_EQ(step->interpolate(b, a, 0, 10, 5, 0), b);
  // 9.9 is almost at the later value's time, and the earlier point still comes back unblended.
  EXPECT_EQ(LeftInterpolater<Point>::instance()->interpolate(Point(1, 2, 3), Point(4, 5, 6), 0, 10,
                                                             9.9, 0),
            Point(1, 2, 3));
  EXPECT_EQ(
      LeftInterpolater<RectF>::instance()->interpolate(RectF(1, 2, 3, 4), RectF(), 0, 10, 9.9, 0),
      RectF(1, 2, 3, 4));
}

// ---- Copies

TEST_F(LeftParameterGeometry, ListsAreCopiedInAndOut) {
  Rects given{RectF(0, 0, 100, 50)};
  auto const dirty = make<Rects>("dirtyRects");
  dirty->setKeyFrame(0, given, 0);
  // Changed only after it was stored; the keyframe must keep its single rectangle.
  given.push_back(RectF(1, 1, 1, 1));
  Rects read = dirty->valueAtTime(0);
  // The same for a value read out: moving this rectangle must not move the stored one.
  read.front().setX(99);

  EXPECT_EQ(dirty->valueAtTime(0), Rects{RectF(0, 0, 100, 50)});
  // Hands back the replaced list with its one rectangle as first given, so neither change above
  // got through.
  EXPECT_EQ(dirty->setKeyFrameValue(0, Rects{}), Rects{RectF(0, 0, 100, 50)});
  // An empty list is a stored value like others, not a missing keyframe.
  EXPECT_EQ(dirty->valueAtTime(0), Rects{});
}

TEST_F(LeftParameterGeometry, ClonesHoldKeyframesOfTheirOwn) {
  auto const rects = twoKeyFrames(RectF(0, 0, 1, 1), RectF(2, 2, 3, 3));
  auto const points = twoKeyFrames(Point(1, 2, 3), Point(4, 5, 6));
  auto const lists = twoKeyFrames(Rects{RectF(0, 0, 1, 1)}, Rects{});
  testing::UpdateCounter counter;
  // Only `rects` is watched, and below only its copy is changed, so the count has to stay 0.
  rects->attach(&counter);

  std::shared_ptr<LeftParameter<RectF>> const rectCopy(rects->clone());
  std::shared_ptr<LeftParameter<Point>> const pointCopy(points->clone());
  std::shared_ptr<LeftParameter<Rects>> const listCopy(lists->clone());
  // Three kinds of change: a new value in a copy, a new value in an original, and a keyframe
  // removed from a copy. Each has to stay on its own side.
  rectCopy->setKeyFrameValue(10, RectF(9, 9, 9, 9));
  points->setKeyFrameValue(0, Point(7, 7, 7));
  listCopy->removeKeyFrame(0);

  EXPECT_EQ(rectCopy->name(), "recorded");
  EXPECT_EQ(rects->valueAtTime(10), RectF(2, 2, 3, 3));
  EXPECT_EQ(rectCopy->valueAtTime(10), RectF(9, 9, 9, 9));
  // The copy was taken before its original changed, so it keeps the old point.
  EXPECT_EQ(pointCopy->valueAtTime(0), Point(1, 2, 3));
  EXPECT_EQ(points->valueAtTime(0), Point(7, 7, 7));
  EXPECT_EQ(lists->numKeyFrames(), 2);
  EXPECT_EQ(listCopy->numKeyFrames(), 1);
  EXPECT_EQ(counter.count(), 0);
  // `counter` is declared after `rects` and so destroyed before it. Detaching keeps the parameter
  // from holding the address of an object that is gone.
  rects->detach(&counter);
}

// ---- Refusals, dispatch

TEST_F(LeftParameterGeometry, RefusesAKeyFrameThatCarriesAnInterpolater) {
  auto const cursor = make<Point>("cursorLocation");
  cursor->setKeyFrame(0, Point(1, 1, 1), 0);
  auto const own = std::make_shared<KeyFrame<Point>>(project, 4, Point(), 0);
  // One keyframe carries a linear interpolater and the other the shared step interpolater of its
  // type. What is refused is carrying one, whichever it is.
  own->setInterpolater(LinearInterpolater<Point>::instance());
  auto const dirty = make<Rects>("dirtyRects");
  dirty->setKeyFrame(0, Rects{}, 0);
  auto const ownList = std::make_shared<KeyFrame<Rects>>(project, 6, Rects{}, 0);
  ownList->setInterpolater(LeftInterpolater<Rects>::instance());

  EXPECT_TRUE(refusedAt([&] { cursor->setKeyFrame(own); }, 4));
  // Replacing is refused under the new keyframe's time, 4, although the call names 0.
  EXPECT_TRUE(refusedAt([&] { cursor->replaceKeyFrame(0, own); }, 4));
  EXPECT_TRUE(refusedAt([&] { dirty->setKeyFrame(ownList); }, 6));
  EXPECT_TRUE(refusedAt([&] { dirty->replaceKeyFrame(0, ownList); }, 6));
  // After four refusals each parameter still has just the keyframe it started with.
  EXPECT_EQ(cursor->numKeyFrames(), 1);
  EXPECT_EQ(cursor->valueAtTime(0), Point(1, 1, 1));
  EXPECT_EQ(dirty->numKeyFrames(), 1);
}

TEST_F(LeftParameterGeometry, DispatchesToTheOperationOfItsValueType) {
  // Generic, so that one check serves each value type. The recorder is made anew for each call, so
  // no number can be left over from the check before.
  auto const check = [](auto const& parameter, int position) {
    testing::ParameterDispatchRecorder recorder;
    parameter->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
    EXPECT_EQ(recorder.position, position);
    EXPECT_EQ(recorder.parameter, parameter.get());
    std::as_const(*parameter).receiveDispatcher(static_cast<ConstParameterDispatcher&>(recorder));
    // The const call reaches the other dispatcher interface, which records the same number with
    // its sign turned.
    EXPECT_EQ(recorder.position, -position);
    EXPECT_EQ(recorder.parameter, parameter.get());
  };
  check(make<Rects>("dirtyRects"), 3);
  check(make<RectF>("caretLocation"), 10);
  check(make<Point>("cursorLocation"), 11);
}

// ---- Text

TEST_F(LeftParameterGeometry, ValueTextsKeepSixSignificantDigits) {
  struct RectCase {
    RectF value;
    char const* text;
  };
  // Numbers take the default stream form: plain while the decimal exponent is from -4 to 5,
  // scientific outside that. So 0.0001 stays plain, 0.00001 becomes 1e-05, and 1234567, whose
  // exponent is 6, becomes 1.23457e+06. Minus zero keeps its sign.
  for (RectCase const& c : {
           RectCase{RectF(12.5F, 0, 640, 480), "(12.5,0,640,480)"},
           RectCase{RectF(10, 10, -5, -5), "(10,10,-5,-5)"},
           RectCase{RectF(1.0F / 3, 0.1F, -3, -0.0F), "(0.333333,0.1,-3,-0)"},
           RectCase{RectF(1234567, 0.0001F, 0.00001F, 1e6F), "(1.23457e+06,0.0001,1e-05,1e+06)"},
           RectCase{RectF(kNanF, std::numeric_limits<float>::infinity(), 0, 0), "(nan,inf,0,0)"},
       }) {
    EXPECT_EQ(xml_representation(c.value), c.text);
  }

  struct PointCase {
    Point value;
    char const* text;
  };
  // More exact input gives no longer text: 1234567.8 comes out as 1.23457e+06, just as 1234567
  // does above.
  for (PointCase const& c : {
           PointCase{Point(), "(0,0,0)"},
           PointCase{Point(12.5, -3, 0), "(12.5,-3,0)"},
           PointCase{Point(1.0 / 3, -0.0, 1234567.8), "(0.333333,-0,1.23457e+06)"},
           PointCase{Point(0.0001, 0.00001, 1e6), "(0.0001,1e-05,1e+06)"},
       }) {
    EXPECT_EQ(xml_representation(c.value), c.text);
  }

  RectF const a(0, 0, 100, 50);
  RectF const b(10.5F, 20, 30, 40);
  EXPECT_EQ(xml_representation(Rects{}), "()");
  // The outer brackets belong to the list and the inner ones to each rectangle. A comma with a
  // space parts the rectangles, a bare comma the components.
  EXPECT_EQ(xml_representation(Rects{a}), "((0,0,100,50))");
  EXPECT_EQ(xml_representation(Rects{a, b}), "((0,0,100,50), (10.5,20,30,40))");
  EXPECT_EQ(xml_representation(Rects{RectF(1.0F / 3, -0.0F, 1234567, 0)}),
            "((0.333333,-0,1.23457e+06,0))");
}

// The point text reads back with the point reader, but only to six significant digits.
TEST_F(LeftParameterGeometry, APointTextReadsBackRounded) {
  Point read;
  // The text in between is (0.333333,1.23457e+06,-2.5). The stream comes back as well, so its
  // state shows whether the reading worked.
  auto const in = testing::readInto(xml_representation(Point(1.0 / 3, 1234567.8, -2.5)), read);

  EXPECT_FALSE(in.fail());
  // 1.23457e+06 reads as 1234570, about two more than was written. -2.5 fits into six digits and
  // returns unchanged.
  EXPECT_EQ(read, Point(0.333333, 1234570, -2.5));
  // Makes the loss explicit, so nobody relies on this text to store a point exactly.
  EXPECT_NE(read.x(), 1.0 / 3);
}

// ---- XML

TEST_F(LeftParameterGeometry, WritesEachKeyframeWithItsValueText) {
  auto const region = make<RectF>("recordingRegion");
  region->setKeyFrame(0, RectF(0, 0, 640, 480), 0);
  // The lead-in belongs to this keyframe alone and is written as the fraction 1/2 in an attribute
  // of its own.
  region->setKeyFrame(10, RectF(12.5F, 0, 640, 480), RationalTime(1, 2));
  EXPECT_EQ(writeXml(*region, {}, 0, "name=\"recordingRegion\""),
            "<Parameter id=\"1\"  name=\"recordingRegion\">\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"0/1\" value=\"(0,0,640,480)\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"3\"  time=\"10/1\" value=\"(12.5,0,640,480)\" "
            "leadInLength=\"1/2\" />\n"
            " </Keyframes>\n"
            "</Parameter>\n");

  auto const cursor = make<Point>("cursorLocation");
  // A third has no exact decimal form; as a rational time it is written as 1/3 and loses nothing.
  cursor->setKeyFrame(RationalTime(1, 3), Point(12.5, -3, 0), 0);
  EXPECT_EQ(writeXml(*cursor),
            "<Parameter id=\"1\"  >\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"1/3\" value=\"(12.5,-3,0)\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</Parameter>\n");

  auto const dirty = make<Rects>("dirtyRects");
  // Without keyframes the Keyframes element is left out altogether.
  EXPECT_EQ(writeXml(*dirty), "<Parameter id=\"1\"  />\n");
  // Unlike no keyframe at all, a keyframe with an empty list is written, with the value ().
  dirty->setKeyFrame(0, Rects{}, 0);
  dirty->setKeyFrame(5, Rects{RectF(0, 0, 100, 50), RectF(10.5F, 20, 30, 40)}, 0);
  EXPECT_EQ(writeXml(*dirty),
            "<Parameter id=\"1\"  >\n"
            " <Keyframes>\n"
            " <Keyframe id=\"2\"  time=\"0/1\" value=\"()\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"3\"  time=\"5/1\" value=\"((0,0,100,50), (10.5,20,30,40))\" "
            "leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</Parameter>\n");
}

}  // namespace
}  // namespace Orvanta
