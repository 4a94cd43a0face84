// The interpolating parameters of rectangles, points and transform matrices, and the
// interpolater parameters inside them.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/model/Scalable.h"
#include "orvanta/model/xml_representation.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/LinearInterpolater.h"
#include "support/parameters/Interpolaters.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/parameters/ParameterDispatchRecorder.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/Limits.h"
#include "support/threads/Signal.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::CountingLinear;
using testing::FakeProject;
using testing::InterpolaterPointer;
using testing::interpolatersOf;
using testing::kNan;
using testing::kNanF;
using testing::writeXml;

using RectF = Rect<float>;

// An owner whose time scalar is 1: less than one unit before a keyframe shows that keyframe.
struct UnitOwner : Scalable {
  SafeRational rationalScalar() const override { return SafeRational(1); }
};

// Every component of the value equal to `v`.
template <typename T>
T uniform(double v);
template <>
RectF uniform(double v) {
  // Rect<float> cannot hold a double, so v is rounded once here. The values that the tests pass
  // for rectangles, 0, 25, 75, 100 and 200, are exact in float.
  auto const f = static_cast<float>(v);
  return RectF(f, f, f, f);
}
template <>
Point uniform(double v) {
  return Point(v, v, v);
}
template <>
TransformMatrix uniform(double v) {
  // Starts as the identity, so the loops have to overwrite the ones on the diagonal as well as the
  // zeros.
  TransformMatrix matrix;
  for (unsigned row = 0; row < 4; ++row) {
    for (unsigned column = 0; column < 4; ++column) {
      matrix(row, column) = v;
    }
  }
  return matrix;
}

// The dispatcher operations of the parameter and of its interpolater parameter.
template <typename T>
struct Dispatch;
// The primary template has no body, so a type added to GeometryTypes without a specialization here
// fails to compile instead of being tested against a wrong number.
template <>
struct Dispatch<RectF> {
  // The recorder reports this position for a call through the mutable dispatcher and its negation
  // for a call through the const one.
  static constexpr int value = 10;
  static constexpr int interpolaters = 18;
};
template <>
struct Dispatch<Point> {
  static constexpr int value = 11;
  static constexpr int interpolaters = 19;
};
template <>
struct Dispatch<TransformMatrix> {
  static constexpr int value = 9;
  static constexpr int interpolaters = 14;
};

// Kept apart from ::testing::Test, which the typed suite adds below. The members are templates on
// the value type, so one fixture serves rectangles, points and matrices.
class GeometryFixture {
 protected:
  template <typename T>
  std::shared_ptr<InterpolatingParam<T>> make() {
    return std::make_shared<InterpolatingParam<T>>(project, "animated", nullptr);
  }

  // A parameter without a scalable owner holding `first` at time 0 and `second` at time 10.
  template <typename T>
  std::shared_ptr<InterpolatingParam<T>> twoKeyFrames(T const& first, T const& second) {
    auto parameter = make<T>();
    parameter->setKeyFrame(0, first, 0);
    parameter->setKeyFrame(10, second, 0);
    return parameter;
  }

  // GoogleTest builds a new fixture object for each test, so parameters share a project within a
  // test but not across tests.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

template <typename T>
class InterpolatingGeometry : public GeometryFixture, public ::testing::Test {};

using GeometryTypes = ::testing::Types<RectF, Point, TransformMatrix>;
// Each TYPED_TEST of this suite runs once per type in the list, so five tests become fifteen.
TYPED_TEST_SUITE(InterpolatingGeometry, GeometryTypes);

TYPED_TEST(InterpolatingGeometry, StartsWithTheOneLinearInterpolaterOfItsType) {
  using T = TypeParam;
  // The base class depends on the type parameter here, so the member has to be reached through
  // this, and the word template tells the compiler that the < opens an argument list.
  auto const parameter = this->template make<T>();
  auto const interpolaters = interpolatersOf(*parameter);
  // An ASSERT, because the lines below dereference the pointer and must not run if it is null.
  ASSERT_NE(interpolaters, nullptr);

  // A new parameter has no value keyframe, yet its interpolater parameter already has one at time
  // 0. An interpolater can therefore be asked for before a value is set.
  EXPECT_EQ(parameter->numKeyFrames(), 0);
  EXPECT_EQ(interpolaters->name(), "interpolater");
  EXPECT_EQ(*interpolaters->keyFrameTimes(), std::vector<RationalTime>{RationalTime(0)});
  auto const keyFrame = interpolaters->keyFrameAtTime(0);
  EXPECT_EQ(keyFrame->leadInLength(), RationalTime(0));
  // Null means that the keyframe carries no interpolater of its own. interpolaterAtTime() then
  // still answers with the parameter's one, as the comparisons below show.
  EXPECT_EQ(keyFrame->interpolater(), nullptr);

  InterpolaterPointer<T> const linear = LinearInterpolater<T>::instance();
  EXPECT_EQ(linear->ident(), "linr");
  // One time before the single interpolater keyframe, one on it and one far behind it: the same
  // interpolater applies on both sides.
  for (RationalTime const time : {RationalTime(-5), RationalTime(0), RationalTime(1000)}) {
    EXPECT_EQ(parameter->interpolaterAtTime(time), linear) << time;
  }
  // Both times give the same pointer, and pointers compare by identity, so nothing differs.
  EXPECT_FALSE(interpolaters->timesDiffer(-3, 8));

  // Another parameter of the type holds the same interpolater, and its interpolater parameter
  // the same step interpolater of interpolaters.
  auto const other = interpolatersOf(*this->template make<T>());
  EXPECT_EQ(other->valueAtTime(0), linear);
  EXPECT_EQ(other->interpolaterAtTime(0), interpolaters->interpolaterAtTime(5));
  EXPECT_EQ(other->interpolaterAtTime(0), LeftInterpolater<InterpolaterPointer<T>>::instance());
  EXPECT_EQ(other->interpolaterAtTime(0)->ident(), "left");
}

TYPED_TEST(InterpolatingGeometry, TheInterpolaterParameterStoresNoEmptyInterpolater) {
  using T = TypeParam;
  // The parameter made here is a temporary that is gone after this line. The returned pointer
  // keeps its interpolater parameter alive for the checks below.
  auto const interpolaters = interpolatersOf(*this->template make<T>());
  InterpolaterPointer<T> const none;

  // Adding a keyframe and changing an existing one are two separate ways to store a value, and
  // both have to refuse the empty pointer. Once stored, it would be handed out as the interpolater
  // for a span, and blending would call through null.
  EXPECT_TRUE(testing::refusedAt([&] { interpolaters->setKeyFrame(5, none, 0); }, 5));
  EXPECT_TRUE(testing::refusedAt([&] { interpolaters->setKeyFrameValue(0, none); }, 0));
  // A refusal leaves the parameter as it was: no keyframe at 5, and the linear interpolater still
  // at 0.
  EXPECT_EQ(interpolaters->numKeyFrames(), 1);
  EXPECT_EQ(interpolaters->valueAtTime(0), LinearInterpolater<T>::instance());
}

TYPED_TEST(InterpolatingGeometry, BlendsEveryComponentAlongTheLine) {
  using T = TypeParam;
  auto const parameter = this->twoKeyFrames(uniform<T>(0), uniform<T>(100));

  // A quarter of the way from 0 to 100 is 25, and three quarters are 75. Both are exact in float
  // and double, so one check fits the three types.
  EXPECT_EQ(parameter->valueAtTime(RationalTime(5, 2)), uniform<T>(25));
  EXPECT_EQ(parameter->valueAtTime(RationalTime(15, 2)), uniform<T>(75));
  EXPECT_EQ(parameter->valueAtTime(-1), uniform<T>(0));
  EXPECT_EQ(parameter->valueAtTime(20), uniform<T>(100));
  // timesDiffer() is about the values at the two times: 20 and 30 both show 100, -1 and 0 both
  // show 0, while 0 and 5 show 0 and 50.
  EXPECT_FALSE(parameter->timesDiffer(20, 30));
  EXPECT_FALSE(parameter->timesDiffer(-1, 0));
  EXPECT_TRUE(parameter->timesDiffer(0, 5));
}

TYPED_TEST(InterpolatingGeometry,
           ClonesItsKeyframesAndInterpolaterParameterButSharesInterpolaters) {
  using T = TypeParam;
  auto const source = this->twoKeyFrames(uniform<T>(0), uniform<T>(100));
  auto const own = std::make_shared<CountingLinear<T>>();
  // Set on the keyframe itself and not in the interpolater parameter, so that the two places which
  // hold interpolaters can be checked separately after cloning.
  source->setKeyFrameInterpolater(10, own);
  // Watches the source while the clone is edited. A keyframe or interpolater parameter still
  // shared by the two would let an edit of the clone reach the source.
  testing::UpdateCounter counter;
  source->attach(&counter);

  std::shared_ptr<InterpolatingParam<T>> const clone(source->clone());
  // One edit for each part that must be separate: first a value keyframe, then a keyframe in the
  // interpolater parameter.
  clone->setKeyFrameValue(10, uniform<T>(200));
  auto const cloneInterpolaters = interpolatersOf(*clone);
  cloneInterpolaters->setKeyFrame(5, std::make_shared<CountingLinear<T>>(), 0);

  EXPECT_EQ(clone->name(), "animated");
  EXPECT_EQ(source->valueAtTime(10), uniform<T>(100));
  EXPECT_EQ(clone->valueAtTime(10), uniform<T>(200));
  // The keyframe is a copy, but its interpolater is the very same object. Interpolaters are shared
  // by pointer, so changing the state of one shows in the clones too.
  EXPECT_EQ(clone->keyFrameAtTime(10)->interpolater(), own);
  EXPECT_NE(cloneInterpolaters, interpolatersOf(*source));
  EXPECT_EQ(cloneInterpolaters->valueAtTime(0), LinearInterpolater<T>::instance());
  // The keyframe added at 5 went to the clone's interpolater parameter alone.
  EXPECT_EQ(interpolatersOf(*source)->numKeyFrames(), 1);
  EXPECT_EQ(counter.count(), 0);
  // The counter is declared after the source and so is destroyed before it. Without this call the
  // source would be left with the address of a dead observer.
  source->detach(&counter);
}

TYPED_TEST(InterpolatingGeometry, HandsItselfAndItsInterpolaterParameterToTheirOperations) {
  using T = TypeParam;
  auto const parameter = this->template make<T>();
  // Generic, because the value parameter and the interpolater parameter have unrelated value
  // types. Each call makes its own recorder, so nothing recorded for the first can satisfy the
  // checks for the second.
  auto const check = [](auto const& dispatched, int position) {
    testing::ParameterDispatchRecorder recorder;
    dispatched->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
    EXPECT_EQ(recorder.position, position);
    EXPECT_EQ(recorder.parameter, dispatched.get());
    // The const overload is reached through a const object and the const dispatcher. The negated
    // position proves that the second call was recorded, and that the result is not left over from
    // the first.
    std::as_const(*dispatched).receiveDispatcher(static_cast<ConstParameterDispatcher&>(recorder));
    EXPECT_EQ(recorder.position, -position);
    EXPECT_EQ(recorder.parameter, dispatched.get());
  };
  // Passed as a pointer to the base Parameter<T>, so the operation has to follow from the object's
  // actual type and not from the type of the pointer.
  check(std::static_pointer_cast<Parameter<T>>(parameter), Dispatch<T>::value);
  check(interpolatersOf(*parameter), Dispatch<T>::interpolaters);
}

// ---- Rectangles

TEST(InterpolatingRect, BlendsEachComponentRoundingProductsAndSumToFloat) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<RectF> caret(project, "caretLocation", nullptr);
  caret.setKeyFrame(0, RectF(0, 0, 100, 100), 0);
  caret.setKeyFrame(10, RectF(100, 100, 200, 200), 0);
  // Position and size are blended alike: x goes from 0 to 100 and gives 50, the width goes from
  // 100 to 200 and gives 150.
  EXPECT_EQ(caret.valueAtTime(5), RectF(50, 50, 150, 150));
  EXPECT_EQ(caret.valueAtTime(RationalTime(5, 2)), RectF(25, 25, 125, 125));

  // At a third of the way from 0.1 to 3.3, each product rounded to float and then added in
  // float gives 1.16666675; one rounding of the sum computed in double would give 1.16666663.
  // The blend of 0.1 with itself (in a rectangle that differs elsewhere) is not 0.1.
  InterpolatingParam<RectF> window(project, "topmostWindowCoordinates", nullptr);
  window.setKeyFrame(0, RectF(0.1F, 0.1F, 0.1F, 0.1F), 0);
  window.setKeyFrame(3, RectF(3.3F, 3.3F, 3.3F, 0.1F), 0);
  // The last component is 0.1 in both keyframes and still moves to the next float above,
  // 0.100000009. Equality is tested on the whole rectangle, so one differing component sends all
  // four through the blend.
  EXPECT_EQ(window.valueAtTime(1), RectF(1.16666675F, 1.16666675F, 1.16666675F, 0.100000009F));
}

TEST(InterpolatingRect, EqualNeighboursGiveTheEarlierRectangleUnblended) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<RectF> region(project, "recordingRegion", nullptr);
  RectF const tenth(0.1F, 0.1F, 0.1F, 0.1F);
  region.setKeyFrame(0, tenth, 0);
  region.setKeyFrame(3, tenth, 0);

  // The blend would round to 0.100000009.
  ASSERT_EQ(LinearInterpolater<RectF>::instance()->doInterpolate(tenth, tenth, 0, 3, 1, 0).x(),
            0.100000009F);
  // The direct doInterpolate() call above goes round the comparison that interpolate() makes
  // first. Read through the parameter, the equal rectangles keep the stored 0.1 to the last bit.
  EXPECT_EQ(region.valueAtTime(1), tenth);
  EXPECT_FALSE(region.timesDiffer(1, 2));
}

TEST(InterpolatingRect, ANotANumberComponentAlwaysBlendsAndStaysInItsComponent) {
  auto const project = std::make_shared<FakeProject>();
  auto const region = std::make_shared<InterpolatingParam<RectF>>(project, "region", nullptr);
  // The two rectangles hold the same numbers, but NaN is unequal to itself, so they count as
  // different and the shortcut for equal neighbours does not apply.
  region->setKeyFrame(0, RectF(0, kNanF, 10, 10), 0);
  region->setKeyFrame(10, RectF(0, kNanF, 10, 10), 0);
  auto const counting = std::make_shared<CountingLinear<RectF>>();
  region->setKeyFrameInterpolater(10, counting);

  RectF const between = region->valueAtTime(5);
  EXPECT_EQ(counting->blends, 1);
  EXPECT_TRUE(std::isnan(between.y()));
  EXPECT_EQ(between.x(), 0);
  // The blend ran on this component too, but half of 10 plus half of 10 is exact, so no rounding
  // shows at this time.
  EXPECT_EQ(between.width(), 10);
  // Even one time compared with itself differs, because the values are compared and not the times.
  // Callers cannot take equal times to mean an unchanged value when a component is NaN.
  EXPECT_TRUE(region->timesDiffer(0, 0));
}

TEST(InterpolatingRect, WritesTheSimpleFormOrItsKeyframes) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<RectF> region(project, "recordingRegion", nullptr);
  region.setKeyFrame(0, RectF(0, 0, 640, 480), 0);
  EXPECT_EQ(writeXml(region),
            "<InterpolatingParam id=\"1\" interp=\"linr\" value=\"(0,0,640,480)\"  />\n");

  region.setKeyFrame(10, RectF(12.5F, -0.0F, 1.0F / 3, 1e6F), 0);
  // An interpolater set on a keyframe is written as an attribute of that keyframe. The first
  // keyframe has none and gets no such attribute, and the interpolater parameter still says linr.
  region.setKeyFrameInterpolater(10, LeftInterpolater<RectF>::instance());
  EXPECT_EQ(writeXml(region),
            "<InterpolatingParam id=\"1\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"interpolater\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"3\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </Parameters>\n"
            " <Keyframes>\n"
            " <Keyframe id=\"4\"  time=\"0/1\" value=\"(0,0,640,480)\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"5\"  time=\"10/1\" value=\"(12.5,-0,0.333333,1e+06)\""
            " leadInLength=\"0/1\" interpolater=\"left\" />\n"
            " </Keyframes>\n"
            "</InterpolatingParam>\n");
}

// ---- Points

TEST(InterpolatingPoint, MovesInAStraightLineBetweenKeyframes) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<Point> cursor(project, "cursorLocation", nullptr);
  cursor.setKeyFrame(0, Point(0, 0, 0), 0);
  cursor.setKeyFrame(10, Point(100, 50, -20), 0);

  EXPECT_EQ(cursor.valueAtTime(5), Point(50, 25, -10));
  // A quarter of the way: 100 / 4 = 25, 50 / 4 = 12.5 and -20 / 4 = -5, again exact in binary.
  EXPECT_EQ(cursor.valueAtTime(RationalTime(5, 2)), Point(25, 12.5, -5));
  EXPECT_EQ(cursor.valueAtTime(-4), Point(0, 0, 0));
  EXPECT_EQ(cursor.valueAtTime(11), Point(100, 50, -20));
}

TEST(InterpolatingPoint, EqualPointsAreNotBlendedAndNotANumberAlwaysIs) {
  auto const project = std::make_shared<FakeProject>();
  // One counter serves all the cases, so the loop has to set it back to zero before each reading.
  auto const counting = std::make_shared<CountingLinear<Point>>();
  struct Case {
    Point first;
    Point second;
    int blends;
  };
  // Three kinds of equality: the same numbers; 0 against -0.0, which compare equal and are not
  // blended; and the same coordinates with a NaN, which compare unequal and are blended once.
  for (Case const& c : {Case{Point(0.9, 0.9, 0.9), Point(0.9, 0.9, 0.9), 0},
                        Case{Point(0, 1, 0), Point(-0.0, 1, -0.0), 0},
                        Case{Point(1, kNan, 3), Point(1, kNan, 3), 1}}) {
    InterpolatingParam<Point> cursor(project, "cursorLocation", nullptr);
    cursor.setKeyFrame(0, c.first, 0);
    cursor.setKeyFrame(3, c.second, 0);
    cursor.setKeyFrameInterpolater(3, counting);
    counting->blends = 0;
    // Time 1 lies a third of the way along. Thirds are inexact in binary, so an unwanted blend of
    // 0.9 with itself would change the value.
    Point const between = cursor.valueAtTime(1);
    // Checked before timesDiffer(), which reads values of the same span and may blend through the
    // same interpolater.
    EXPECT_EQ(counting->blends, c.blends) << c.first;
    EXPECT_EQ(cursor.timesDiffer(1, 2), c.blends == 1) << c.first;
    if (c.blends == 0) {
      EXPECT_EQ(between, c.first);
    }
  }
  // The blend of 0.9 with itself at a third would not give 0.9 back.
  EXPECT_NE(LinearInterpolater<Point>::instance()->doInterpolate(Point(0.9, 0, 0), Point(0.9, 0, 0),
                                                                 0, 3, 1, 0),
            Point(0.9, 0, 0));

  // Between a point with a NaN coordinate and a finite one, only that coordinate is NaN.
  InterpolatingParam<Point> cursor(project, "cursorLocation", nullptr);
  cursor.setKeyFrame(0, Point(0, kNan, 0), 0);
  cursor.setKeyFrame(10, Point(10, 10, 10), 0);
  Point const between = cursor.valueAtTime(5);
  EXPECT_EQ(between.x(), 5);
  EXPECT_TRUE(std::isnan(between.y()));
  EXPECT_EQ(between.z(), 5);
}

TEST(InterpolatingPoint, WritesTheSimpleFormOrItsKeyframes) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<Point> centre(project, "centre", nullptr);
  centre.setKeyFrame(0, Point(100, 50, 0), 0);
  EXPECT_EQ(writeXml(centre),
            "<InterpolatingParam id=\"1\" interp=\"linr\" value=\"(100,50,0)\"  />\n");

  // The moved keyframe keeps its value and its lead-in and is written with the time 1/2. The
  // simple form has no place for a time.
  centre.moveKeyFrame(0, RationalTime(1, 2));
  // Covers the number texts of a point: 1/3 is cut to 0.333333, 1e-5 becomes 1e-05, and the whole
  // lead-in 1 is written as the fraction 1/1.
  centre.setKeyFrame(4, Point(1.0 / 3, -3, 1e-5), 1);
  EXPECT_EQ(writeXml(centre),
            "<InterpolatingParam id=\"1\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"interpolater\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"3\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </Parameters>\n"
            " <Keyframes>\n"
            " <Keyframe id=\"4\"  time=\"1/2\" value=\"(100,50,0)\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"5\"  time=\"4/1\" value=\"(0.333333,-3,1e-05)\""
            " leadInLength=\"1/1\" />\n"
            " </Keyframes>\n"
            "</InterpolatingParam>\n");
}

// ---- Matrices

TransformMatrix diagonal(double a, double b, double c, double d) {
  // A new matrix is the identity, so the elements off the diagonal are zero already.
  TransformMatrix matrix;
  matrix(0, 0) = a;
  matrix(1, 1) = b;
  matrix(2, 2) = c;
  matrix(3, 3) = d;
  return matrix;
}

TEST(InterpolatingMatrix, BlendsElementByElementWithoutKeepingARotation) {
  auto const project = std::make_shared<FakeProject>();
  // Declared before the parameters that are given its address, so it outlives them.
  UnitOwner const owner;
  InterpolatingParam<TransformMatrix> warp(project, "transform", &owner);
  warp.setKeyFrame(0, TransformMatrix(), 0);
  warp.setKeyFrame(10, TransformMatrix::translate(10, 0, 0), 0);

  EXPECT_EQ(warp.valueAtTime(5), TransformMatrix::translate(5, 0, 0));
  EXPECT_EQ(warp.valueAtTime(RationalTime(5, 2)), TransformMatrix::translate(2.5, 0, 0));
  // Less than one unit of the owner's time before the keyframe shows it.
  EXPECT_EQ(warp.valueAtTime(RationalTime(19, 2)), TransformMatrix::translate(10, 0, 0));
  // Exactly one unit before the keyframe is not less than one unit, so 9 is still blended, whereas
  // 19/2 is just half a unit away and already shows the keyframe.
  EXPECT_EQ(warp.valueAtTime(9), TransformMatrix::translate(9, 0, 0));

  // Half way from a half turn about z to the identity is singular.
  InterpolatingParam<TransformMatrix> turn(project, "transform", &owner);
  turn.setKeyFrame(0, diagonal(-1, -1, 1, 1), 0);
  turn.setKeyFrame(10, TransformMatrix(), 0);
  // The first two diagonal elements pass through (-1 + 1) / 2 = 0. A blend of two invertible
  // matrices can therefore have no inverse, which code that inverts values between keyframes has
  // to expect.
  EXPECT_EQ(turn.valueAtTime(5), diagonal(0, 0, 1, 1));
  EXPECT_EQ(turn.valueAtTime(5).determinant(), 0);
}

TEST(InterpolatingMatrix, EqualMatricesAreNotBlendedAndNotANumberAlwaysIs) {
  auto const project = std::make_shared<FakeProject>();
  auto const counting = std::make_shared<CountingLinear<TransformMatrix>>();
  TransformMatrix withNegativeZero = uniform<TransformMatrix>(0);
  // -0.0 compares equal to 0, so this matrix counts as equal to the one filled with zeros,
  // although its bits differ.
  withNegativeZero(2, 1) = -0.0;
  // The identity apart from one NaN, so any other element that turns into NaN would be the blend's
  // doing.
  TransformMatrix withNan;
  withNan(1, 3) = kNan;
  struct Case {
    TransformMatrix first;
    TransformMatrix second;
    int blends;
  };
  for (Case const& c :
       {Case{uniform<TransformMatrix>(0.9), uniform<TransformMatrix>(0.9), 0},
        Case{uniform<TransformMatrix>(0), withNegativeZero, 0}, Case{withNan, withNan, 1}}) {
    InterpolatingParam<TransformMatrix> warp(project, "transform", nullptr);
    warp.setKeyFrame(0, c.first, 0);
    warp.setKeyFrame(3, c.second, 0);
    warp.setKeyFrameInterpolater(3, counting);
    // The same interpolater is used for all the cases, so the count of the previous one has to go.
    counting->blends = 0;
    TransformMatrix const between = warp.valueAtTime(1);
    EXPECT_EQ(counting->blends, c.blends) << c.first;
    EXPECT_EQ(warp.timesDiffer(1, 2), c.blends == 1) << c.first;
    if (c.blends == 0) {
      EXPECT_EQ(between, c.first);
    } else {
      EXPECT_TRUE(std::isnan(between(1, 3)));
      // This element is 0 in both keyframes and stays 0: the elements are blended separately, and
      // the NaN at (1, 3) does not spread even within the matrix that was blended.
      EXPECT_EQ(between(0, 1), 0);
    }
  }
  // Calling doInterpolate() directly skips the comparison of equal values. The rounding it shows
  // is what makes the unchanged 0.9 in the first case above a meaningful result.
  EXPECT_NE(LinearInterpolater<TransformMatrix>::instance()->doInterpolate(
                uniform<TransformMatrix>(0.9), uniform<TransformMatrix>(0.9), 0, 3, 1, 0),
            uniform<TransformMatrix>(0.9));
}

TEST(InterpolatingMatrix, ValueTextsKeepSixSignificantDigits) {
  TransformMatrix small;
  small(0, 1) = 1.0 / 3;
  // The two sides of the lower limit for plain notation: 0.0001 is written as it is, while 0.00001
  // turns into 1e-05.
  small(0, 2) = 0.0001;
  small(0, 3) = 0.00001;
  // The upper limit: 1e6 needs seven digits and becomes 1e+06, while 123456.7 below rounds to the
  // six digits of 123457 and stays plain. The sign of -0.0 is kept as -0.
  small(1, 0) = 1e6;
  small(1, 1) = -0.0;
  small(1, 2) = 123456.7;
  struct Case {
    TransformMatrix value;
    char const* text;
  };
  for (Case const& c : {
           Case{TransformMatrix(), "{{1,0,0,0},{0,1,0,0},{0,0,1,0},{0,0,0,1}}"},
           Case{TransformMatrix::translate(12.5, -3, 0),
                "{{1,0,0,12.5},{0,1,0,-3},{0,0,1,0},{0,0,0,1}}"},
           Case{small, "{{1,0.333333,0.0001,1e-05},{1e+06,-0,123457,0},{0,0,1,0},{0,0,0,1}}"},
       }) {
    EXPECT_EQ(xml_representation(c.value), c.text);
  }
}

TEST(InterpolatingMatrix, WritesTheSimpleFormOrItsKeyframes) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<TransformMatrix> warp(project, "transform", nullptr);
  warp.setKeyFrame(0, TransformMatrix(), 0);
  EXPECT_EQ(writeXml(warp),
            "<InterpolatingParam id=\"1\" interp=\"linr\""
            " value=\"{{1,0,0,0},{0,1,0,0},{0,0,1,0},{0,0,0,1}}\"  />\n");

  // There is still just one value keyframe, but a second interpolater does not fit into the single
  // interp attribute, so the long form is needed. Both interpolaters are written as linr, which
  // means the form depends on the number of keyframes and not on whether their texts differ.
  interpolatersOf(warp)->setKeyFrame(5, std::make_shared<CountingLinear<TransformMatrix>>(), 0);
  EXPECT_EQ(writeXml(warp),
            "<InterpolatingParam id=\"1\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"interpolater\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"3\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
            "   <Keyframe id=\"4\"  time=\"5/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </Parameters>\n"
            " <Keyframes>\n"
            " <Keyframe id=\"5\"  time=\"0/1\""
            " value=\"{{1,0,0,0},{0,1,0,0},{0,0,1,0},{0,0,0,1}}\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</InterpolatingParam>\n");
}

// ---- The process-wide interpolaters

// Threads that make the first parameters of their types at once all get the same interpolater
// objects.
TEST(GeometryInterpolaters, EveryParameterOfATypeSharesOneInterpolaterAlsoUnderConcurrentFirstUse) {
  constexpr int kThreads = 8;
  using Seen = std::vector<void const*>;
  std::vector<Seen> seen(kThreads);
  // Holds the threads back until all eight have arrived, so that their first requests for the
  // interpolaters fall close together.
  std::atomic<int> arrived{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      // Each thread has its own project and parameters, so the process-wide interpolaters are what
      // the threads share here.
      auto const project = std::make_shared<FakeProject>();
      arrived.fetch_add(1);
      // If the wait gives up, the entry of this thread stays empty and fails the comparison with
      // the nine expected addresses.
      if (!testing::eventually([&] { return arrived.load() == kThreads; })) {
        return;
      }
      InterpolatingParam<RectF> const rect(project, "r", nullptr);
      InterpolatingParam<Point> const point(project, "p", nullptr);
      InterpolatingParam<TransformMatrix> const matrix(project, "m", nullptr);
      // The same value types again, now with the step interpolater, which is a different object
      // from the linear one of that type. A list of rectangles is added as a type used here with
      // steps alone.
      LeftParameter<RectF> const rectSteps(project, "r", nullptr);
      LeftParameter<Point> const pointSteps(project, "p", nullptr);
      LeftParameter<std::list<RectF>> const listSteps(project, "l", nullptr);
      // The order has to match that of the expected addresses below. Plain void pointers let
      // interpolaters of different value types stand in one vector.
      seen[i] = {rect.interpolaterAtTime(0).get(),
                 point.interpolaterAtTime(0).get(),
                 matrix.interpolaterAtTime(0).get(),
                 rectSteps.interpolaterAtTime(0).get(),
                 pointSteps.interpolaterAtTime(0).get(),
                 listSteps.interpolaterAtTime(0).get(),
                 interpolatersOf(rect)->interpolaterAtTime(0).get(),
                 interpolatersOf(point)->interpolaterAtTime(0).get(),
                 interpolatersOf(matrix)->interpolaterAtTime(0).get()};
    });
  }
  // The entries are read after these joins, which makes the writes of the threads visible here
  // without a lock.
  for (std::thread& thread : threads) {
    thread.join();
  }

  // Built after the joins, so that this thread does not make the interpolaters before the others
  // ask for them.
  Seen const expected{
      LinearInterpolater<RectF>::instance().get(),
      LinearInterpolater<Point>::instance().get(),
      LinearInterpolater<TransformMatrix>::instance().get(),
      LeftInterpolater<RectF>::instance().get(),
      LeftInterpolater<Point>::instance().get(),
      LeftInterpolater<std::list<RectF>>::instance().get(),
      LeftInterpolater<InterpolaterPointer<RectF>>::instance().get(),
      LeftInterpolater<InterpolaterPointer<Point>>::instance().get(),
      LeftInterpolater<InterpolaterPointer<TransformMatrix>>::instance().get(),
  };
  for (Seen const& got : seen) {
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
}  // namespace Orvanta
