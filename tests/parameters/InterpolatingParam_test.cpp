/*
 * Exercises a keyframed parameter whose value between two keyframes is blended by an interpolater.
 * That interpolater is the later keyframe's own one if it has one, otherwise the one a second,
 * nested parameter of interpolaters gives for the asked time. Typed cases run the shared rules for
 * double, float and int on fixture-built parameters, and plain cases pin down one value type, the
 * XML form, copying and use from several threads. Parameters refer to a project that supplies
 * their mutex but do not keep it alive, so a case has to hold the project for as long as it reads
 * or edits. Expected results are often read off a straight ramp, where a linear blend and a step
 * give clearly different numbers.
 */
#include "orvanta/parameters/InterpolatingParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/Scalable.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "orvanta/parameters/LinearInterpolater.h"
#include "orvanta/parameters/ParameterDispatcher.h"
#include "support/parameters/Interpolaters.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/ReadTogether.h"
#include "support/threads/Signal.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::InterpolaterPointer;
using testing::interpolatersOf;
using testing::refusedAt;
using testing::UpdateCounter;
using testing::writeXml;

// Holds the project and builds parameters on it. It is kept apart from the gtest base so that the
// templated builders do not depend on the value type of the typed suite.
class InterpolatingParamFixture {
 protected:
  // Without a scalable, a time close to the next keyframe is blended like the others; with one,
  // its scalar decides how early the next keyframe shows.
  template <typename T>
  std::shared_ptr<InterpolatingParam<T>> make(Scalable const* scalable = nullptr) {
    return std::make_shared<InterpolatingParam<T>>(project_, "opacity", scalable);
  }

  // Keyframes 0 at time 0 and 100 at time 10.
  template <typename T>
  std::shared_ptr<InterpolatingParam<T>> ramp(Scalable const* scalable = nullptr) {
    auto parameter = make<T>(scalable);
    // The last argument is the lead-in length. Between the two keyframes the linear value is ten
    // times the time, so 5/2 gives 25, a whole number that int can hold as well as float and
    // double.
    parameter->setKeyFrame(RationalTime(0), T(0), RationalTime(0));
    parameter->setKeyFrame(RationalTime(10), T(100), RationalTime(0));
    return parameter;
  }

  // The one lasting owner of the project: a case that resets it makes the project go away while
  // its parameters are still there.
  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
};

template <typename T>
class InterpolatingParamTest : public InterpolatingParamFixture, public ::testing::Test {};

using ValueTypes = ::testing::Types<double, float, int>;
// The cases below are instantiated once for each of the three types, so their expected values must
// be representable as int too.
TYPED_TEST_SUITE(InterpolatingParamTest, ValueTypes);

TYPED_TEST(InterpolatingParamTest, StartsWithoutKeyframesAndWithTheSharedLinearInterpolater) {
  // The base class depends on the type parameter, so `this->` is needed to find the builder and
  // `template` to parse its argument list.
  auto const parameter = this->template make<TypeParam>();
  EXPECT_EQ(parameter->numKeyFrames(), 0);
  // With no keyframe there is no value to give, and the refusal is checked against time 0, not
  // against the 3 that was asked for.
  EXPECT_TRUE(refusedAt([&] { parameter->valueAtTime(RationalTime(3)); }, RationalTime(0)));

  auto const interpolaters = interpolatersOf(*parameter);
  ASSERT_NE(interpolaters, nullptr);
  EXPECT_EQ(interpolaters->name(), "interpolater");
  // The nested parameter is not empty at the start: it holds one keyframe at 0 whose value is the
  // linear interpolater. That is why a ramp blends without further setup.
  EXPECT_EQ(*interpolaters->keyFrameTimes(), std::vector<RationalTime>{RationalTime(0)});
  auto const keyFrame = interpolaters->keyFrameAtTime(RationalTime(0));
  EXPECT_EQ(keyFrame->leadInLength(), RationalTime(0));
  EXPECT_EQ(keyFrame->interpolater(), nullptr);

  InterpolaterPointer<TypeParam> const linear = LinearInterpolater<TypeParam>::instance();
  // Both calls must give the same object, because the comparisons of interpolaters here compare
  // pointers.
  EXPECT_EQ(linear, LinearInterpolater<TypeParam>::instance());
  EXPECT_EQ(linear->ident(), "linr");
  EXPECT_EQ(LeftInterpolater<TypeParam>::instance()->ident(), "left");
  // A single keyframe decides for times before, at and after it, so -5, 0 and 1000 give the same
  // interpolater.
  for (RationalTime const time : {RationalTime(-5), RationalTime(0), RationalTime(1000)}) {
    EXPECT_EQ(parameter->interpolaterAtTime(time), linear);
  }
  // A second, unrelated parameter starts with the very same linear object, not with one of its
  // own.
  EXPECT_EQ(interpolatersOf(*this->template make<TypeParam>())->valueAtTime(RationalTime(0)),
            linear);
}

TYPED_TEST(InterpolatingParamTest, BlendsLinearlyOrStepsBetweenKeyframes) {
  using T = TypeParam;
  auto const parameter = this->template ramp<T>();
  auto const at = [&](RationalTime time) { return parameter->valueAtTime(time); };
  InterpolaterPointer<T> const step = LeftInterpolater<T>::instance();
  InterpolaterPointer<T> const linear = LinearInterpolater<T>::instance();

  EXPECT_EQ(at(RationalTime(5, 2)), T(25));
  EXPECT_EQ(at(RationalTime(15, 2)), T(75));
  // Outside the keyframes the nearest one holds: nothing is extrapolated to -10 at -1 or to 200 at
  // 20.
  EXPECT_EQ(at(RationalTime(-1)), T(0));
  EXPECT_EQ(at(RationalTime(20)), T(100));

  // The interpolater parameter switches to the step at 5: the span holds from there on.
  interpolatersOf(*parameter)->setKeyFrame(RationalTime(5), step, RationalTime(0));
  // The choice is made at the asked time and not once per span. Within the one span from 0 to 10
  // the ramp is therefore linear at 5/2, giving 25, and then drops to the earlier keyframe's 0
  // from 5 until 10 is reached.
  EXPECT_EQ(parameter->interpolaterAtTime(RationalTime(7)), step);
  EXPECT_EQ(at(RationalTime(5, 2)), T(25));
  EXPECT_EQ(at(RationalTime(5)), T(0));
  EXPECT_EQ(at(RationalTime(15, 2)), T(0));
  EXPECT_EQ(at(RationalTime(10)), T(100));

  // A keyframe's own interpolater wins for the span that ends at it; clearing it restores
  // the interpolater parameter's choice.
  parameter->setKeyFrameInterpolater(RationalTime(10), linear);
  EXPECT_EQ(at(RationalTime(15, 2)), T(75));
  parameter->setKeyFrameInterpolater(RationalTime(10), nullptr);
  EXPECT_EQ(at(RationalTime(15, 2)), T(0));

  // The step as a keyframe's own interpolater, over a linear interpolater parameter.
  interpolatersOf(*parameter)->removeKeyFrame(RationalTime(5));
  // The nested parameter is back to linear everywhere, so a 0 at 5/2 can come only from the
  // interpolater set on the keyframe at 10. The keyframe at the start of the span has no say.
  parameter->setKeyFrameInterpolater(RationalTime(10), step);
  EXPECT_EQ(at(RationalTime(5, 2)), T(0));
  EXPECT_EQ(at(RationalTime(10)), T(100));
}

// The time left until the next keyframe is multiplied by the owner's scalar and compared with 1.
// The comparison is strict, so a product of exactly 1 still blends.
TYPED_TEST(InterpolatingParamTest, ShowsTheNextKeyframeLessThanOneScaledUnitBeforeIt) {
  // Declared before the parameter, which is given a plain pointer to it, so that it is destroyed
  // after the parameter.
  struct Owner : Scalable {
    SafeRational rationalScalar() const override { return SafeRational(2); }
  } const owner;
  auto const parameter = this->template ramp<TypeParam>(&owner);

  EXPECT_EQ(parameter->valueAtTime(RationalTime(19, 2)), TypeParam(95));   // (10 - 9.5) * 2 = 1
  // The plain blend at 48/5 would be 96; the 100 shows that the next keyframe has been taken
  // instead.
  EXPECT_EQ(parameter->valueAtTime(RationalTime(48, 5)), TypeParam(100));  // 0.4 * 2 < 1
}

// An own interpolater belongs to an existing keyframe, so time 5, inside the span but without a
// keyframe, is refused and not rounded to a neighbour.
TYPED_TEST(InterpolatingParamTest, RefusesASpotWithoutKeyframeForAnOwnInterpolater) {
  auto const parameter = this->template ramp<TypeParam>();
  UpdateCounter observer;
  parameter->attach(&observer);

  EXPECT_TRUE(refusedAt(
      [&] {
        parameter->setKeyFrameInterpolater(RationalTime(5),
                                           LeftInterpolater<TypeParam>::instance());
      },
      RationalTime(5)));
  parameter->setKeyFrameInterpolater(RationalTime(10), LeftInterpolater<TypeParam>::instance());
  // Neither the refused call nor the accepted one at 10 notifies, although the accepted one
  // changes the values between 0 and 10. Code that caches values can't rely on an update here.
  EXPECT_EQ(observer.count(), 0);
  // The counter is declared after the parameter and so is destroyed first; detaching keeps the
  // parameter from holding a pointer to a dead observer.
  parameter->detach(&observer);
}

TYPED_TEST(InterpolatingParamTest, ComparesInterpolatersByIdentity) {
  using T = TypeParam;
  // The outer parameter is a temporary that ends with this statement; the nested one lives on
  // through the returned pointer.
  auto const interpolaters = interpolatersOf(*this->template make<T>());
  // Same class and same ident as the shared instance, but another object: a comparison by ident or
  // type would take the two for equal.
  auto const lookalike = std::make_shared<LinearInterpolater<T>>();
  ASSERT_EQ(lookalike->ident(), "linr");

  interpolaters->setKeyFrame(RationalTime(5), LinearInterpolater<T>::instance(), RationalTime(0));
  // Time 2 is governed by the keyframe at 0 and time 7 by the one at 5. Both hold the same object,
  // so the times don't differ, although a keyframe lies between them.
  EXPECT_FALSE(interpolaters->timesDiffer(RationalTime(2), RationalTime(7)));
  InterpolaterPointer<T> const previous =
      interpolaters->setKeyFrameValue(RationalTime(5), lookalike);
  // Setting a value hands back the value it replaced.
  EXPECT_EQ(previous, LinearInterpolater<T>::instance());
  EXPECT_TRUE(interpolaters->timesDiffer(RationalTime(2), RationalTime(7)));
}

// Tries the different ways in: a new keyframe by value, a new value for an existing one, a
// replacement keyframe, and a ready-made keyframe that carries its own interpolater. A stored
// empty pointer would leave a later blend with nothing to call.
TYPED_TEST(InterpolatingParamTest, TheInterpolaterParameterStoresNoEmptyValueAndNoOwnInterpolater) {
  using T = TypeParam;
  auto const interpolaters = interpolatersOf(*this->template make<T>());
  InterpolaterPointer<T> const none;

  EXPECT_TRUE(refusedAt([&] { interpolaters->setKeyFrame(RationalTime(5), none, RationalTime(0)); },
                        RationalTime(5)));
  EXPECT_TRUE(
      refusedAt([&] { interpolaters->setKeyFrameValue(RationalTime(0), none); }, RationalTime(0)));
  // The keyframe object itself can be built with an empty value; the refusal comes when the
  // parameter is asked to take it in.
  auto const empty = std::make_shared<KeyFrame<InterpolaterPointer<T>>>(
      this->project_, RationalTime(0), none, RationalTime(0));
  EXPECT_TRUE(
      refusedAt([&] { interpolaters->replaceKeyFrame(RationalTime(0), empty); }, RationalTime(0)));
  auto const carrying = std::make_shared<KeyFrame<InterpolaterPointer<T>>>(
      this->project_, RationalTime(3), LinearInterpolater<T>::instance(), RationalTime(0));
  // The value of this keyframe is fine, so the refusal can be due only to the interpolater it
  // carries. The interpolater is of the kind that blends interpolaters, not numbers.
  carrying->setInterpolater(LeftInterpolater<InterpolaterPointer<T>>::instance());
  EXPECT_TRUE(refusedAt([&] { interpolaters->setKeyFrame(carrying); }, RationalTime(3)));

  // The refused edits must leave nothing behind: the default keyframe at 0 is still alone and
  // still linear.
  EXPECT_EQ(interpolaters->numKeyFrames(), 1);
  EXPECT_EQ(interpolaters->valueAtTime(RationalTime(0)), LinearInterpolater<T>::instance());
}

TYPED_TEST(InterpolatingParamTest, WithoutInterpolaterKeyframesOnlyBlendingFails) {
  auto const parameter = this->template ramp<TypeParam>();
  // Removing the default keyframe is allowed and leaves the nested parameter empty.
  interpolatersOf(*parameter)->removeKeyFrame(RationalTime(0));

  // As with an empty parameter of numbers, the refusal is checked against time 0, whatever time
  // was asked for.
  EXPECT_TRUE(refusedAt([&] { parameter->interpolaterAtTime(RationalTime(3)); }, RationalTime(0)));
  EXPECT_TRUE(refusedAt([&] { parameter->valueAtTime(RationalTime(5)); }, RationalTime(0)));
  // Before the first keyframe and on the last one there is nothing to blend, so no interpolater is
  // needed and the values still come out.
  EXPECT_EQ(parameter->valueAtTime(RationalTime(-1)), TypeParam(0));
  EXPECT_EQ(parameter->valueAtTime(RationalTime(10)), TypeParam(100));
}

TYPED_TEST(InterpolatingParamTest, AClonesKeyframesAndInterpolaterParameterButSharesInterpolaters) {
  using T = TypeParam;
  auto const source = this->template ramp<T>();
  source->setKeyFrameInterpolater(RationalTime(10), LeftInterpolater<T>::instance());
  // The shared pointer takes ownership of the copy that clone returns.
  std::shared_ptr<InterpolatingParam<T>> const clone(source->clone());

  EXPECT_EQ(clone->name(), "opacity");
  // The linear value here would be 50, so the 0 shows that the step set on the source's keyframe
  // at 10 came along.
  EXPECT_EQ(clone->valueAtTime(RationalTime(5)), T(0));
  // The keyframes are separate objects, so an edit of one copy can't reach the other, while the
  // interpolaters they point to are shared.
  EXPECT_NE(clone->keyFrameAtTime(RationalTime(10)), source->keyFrameAtTime(RationalTime(10)));
  EXPECT_EQ(clone->keyFrameAtTime(RationalTime(10))->interpolater(),
            source->keyFrameAtTime(RationalTime(10))->interpolater());

  auto const cloneInterpolaters = interpolatersOf(*clone);
  ASSERT_NE(cloneInterpolaters, interpolatersOf(*source));
  EXPECT_EQ(cloneInterpolaters->valueAtTime(RationalTime(0)),
            interpolatersOf(*source)->valueAtTime(RationalTime(0)));
  cloneInterpolaters->setKeyFrame(RationalTime(5), LeftInterpolater<T>::instance(),
                                  RationalTime(0));
  // The edit of the clone's nested parameter has left the source's with its one default keyframe.
  EXPECT_EQ(interpolatersOf(*source)->numKeyFrames(), 1);
}

// Parameter time, parametric time and global time coincide here: the conversions return their
// input and the scalar is 1.
TYPED_TEST(InterpolatingParamTest, IsAParametricOfItsInterpolaterParameterOnOneTimeAxis) {
  auto const parameter = this->template make<TypeParam>();
  std::shared_ptr<ParameterInterface const> const interpolaters =
      parameter->interpolaterParameter();
  Parametric const& parametric = *parameter;

  EXPECT_EQ(parametric.numParameters(), 1);
  EXPECT_EQ(parametric.paramWithName("interpolater"), interpolaters);
  EXPECT_TRUE(parametric.hasParameter(interpolaters));
  EXPECT_EQ(parametric.rationalScalar(), SafeRational(1));

  // Negative and not a whole number, so a conversion that rounds, clips at zero or drops the sign
  // would show.
  SafeRational const time(-7, 3);
  EXPECT_EQ(parametric.toParameterTime(interpolaters, time), RationalTime(time));
  EXPECT_EQ(parametric.toParameterTime(time), RationalTime(time));
  EXPECT_EQ(parametric.fromParameterTime(RationalTime(time)), time);
  EXPECT_EQ(parametric.fromGlobalToParametricTime(time), time);
  EXPECT_EQ(parametric.clippingFromGlobalToParametricTime(time), time);
  EXPECT_EQ(parametric.fromParametricToGlobalTime(time), time);
  EXPECT_EQ(parametric.fromGlobalToParametricOrvTime(-7), -7);
}

// The two parameters notify separately. The edit at 5 turns the values from 5 up to 10 into a
// step, yet observers of the outer parameter hear nothing. Whoever depends on the blended values
// has to attach to both.
TYPED_TEST(InterpolatingParamTest, EditsOfTheInterpolaterParameterNotifyOnlyItsObservers) {
  auto const parameter = this->template ramp<TypeParam>();
  auto const interpolaters = interpolatersOf(*parameter);
  UpdateCounter owner;
  UpdateCounter child;
  parameter->attach(&owner);
  interpolaters->attach(&child);

  interpolaters->setKeyFrame(RationalTime(5), LeftInterpolater<TypeParam>::instance(),
                             RationalTime(0));
  EXPECT_EQ(child.count(), 1);
  EXPECT_EQ(owner.count(), 0);
  parameter->setKeyFrame(RationalTime(20), TypeParam(1), RationalTime(0));
  EXPECT_EQ(child.count(), 1);
  EXPECT_EQ(owner.count(), 1);

  // Both counters are destroyed before the parameters they are attached to, so they must be
  // detached first.
  interpolaters->detach(&child);
  parameter->detach(&owner);
}

TYPED_TEST(InterpolatingParamTest, MovesToAnotherProjectWithItsInterpolaterParameter) {
  auto const parameter = this->template ramp<TypeParam>();
  auto const interpolaters = interpolatersOf(*parameter);
  auto const other = std::make_shared<FakeProject>();

  parameter->switchThreadsafe(other);
  // Drops the old project right after the switch. Anything still bound to it would make the
  // queries below throw.
  this->project_.reset();
  EXPECT_EQ(parameter->numKeyFrames(), 2);
  EXPECT_EQ(parameter->name(), "opacity");
  EXPECT_EQ(interpolaters->numKeyFrames(), 1);
  // The nested parameter is moved as it is and not made anew, so pointers to it taken earlier stay
  // valid.
  EXPECT_EQ(parameter->interpolaterParameter(), interpolaters);
  // The keyframes of both go along.
  EXPECT_EQ(parameter->keyFrameAtTime(RationalTime(10))->projectMutex().lock(), other);
  EXPECT_EQ(interpolaters->keyFrameAtTime(RationalTime(0))->projectMutex().lock(), other);
}

TYPED_TEST(InterpolatingParamTest, QueriesOfAParameterWhoseProjectIsGoneThrow) {
  auto const parameter = this->template ramp<TypeParam>();
  // The fixture held the last owner, so from here on the parameter's reference to its project is
  // dangling.
  this->project_.reset();

  // The queries need the project's mutex before they read anything. They report its loss as an
  // exception and do not read unlocked.
  EXPECT_THROW(parameter->interpolaterParameter(), DanglingWeakPtrException<ThreadSafe const>);
  EXPECT_THROW(parameter->clone(), DanglingWeakPtrException<ThreadSafe const>);
  EXPECT_THROW(parameter->toParameterTime(SafeRational(1)),
               DanglingWeakPtrException<ThreadSafe const>);
}

TYPED_TEST(InterpolatingParamTest, DescribesEachKeyframeOnALine) {
  auto const parameter = this->template ramp<TypeParam>();
  std::ostringstream expected;
  // A line holds the time as a fraction and the address of the keyframe object. The cast to a void
  // pointer makes the stream print an address.
  expected << "0/1, " << static_cast<void const*>(parameter->keyFrameAtTime(RationalTime(0)).get())
           << "\n10/1, "
           << static_cast<void const*>(parameter->keyFrameAtTime(RationalTime(10)).get()) << "\n";

  EXPECT_EQ(parameter->description(), expected.str());
  EXPECT_EQ(this->template make<TypeParam>()->description(), "");
}

// The host's visitor: records which operation received which parameter.
class RecordingDispatcher : public ParameterDispatcher, public ConstParameterDispatcher {
 public:
// One use defines a pair of overrides for a value type. The read-only one records the negated
// position, so a call to the wrong one of the two is visible in the record.
#define ORVANTA_RECORD(position, Value)                                                \
  void dispatchParameter(std::shared_ptr<Parameter<Value>> parameter) override {       \
    record(position, parameter.get());                                                 \
  }                                                                                    \
  void dispatchParameter(std::shared_ptr<Parameter<Value> const> parameter) override { \
    record(-(position), parameter.get());                                              \
  }
  // The positions are labels that need only differ from one another: an entry then tells which
  // value type's operation was called.
  ORVANTA_RECORD(1, KeystrokeData)
  ORVANTA_RECORD(2, CaptionData)
  ORVANTA_RECORD(3, std::list<Rect<float>>)
  ORVANTA_RECORD(4, std::string)
  ORVANTA_RECORD(5, std::shared_ptr<IMFile>)
  ORVANTA_RECORD(6, int)
  ORVANTA_RECORD(7, float)
  ORVANTA_RECORD(8, double)
  ORVANTA_RECORD(9, TransformMatrix)
  ORVANTA_RECORD(10, Rect<float>)
  ORVANTA_RECORD(11, Point)
  ORVANTA_RECORD(12, Color)
  ORVANTA_RECORD(13, AudioPosition)
  ORVANTA_RECORD(14, InterpolaterPointer<TransformMatrix>)
  ORVANTA_RECORD(15, InterpolaterPointer<int>)
  ORVANTA_RECORD(16, InterpolaterPointer<float>)
  ORVANTA_RECORD(17, InterpolaterPointer<double>)
  ORVANTA_RECORD(18, InterpolaterPointer<Rect<float>>)
  ORVANTA_RECORD(19, InterpolaterPointer<Point>)
  ORVANTA_RECORD(21, InterpolaterPointer<AudioPosition>)
#undef ORVANTA_RECORD

  // Each call as (position, parameter); negative positions for the read-only operations.
  std::vector<std::pair<int, void const*>> calls;

 private:
  // Keeps the bare address for comparison and shares no ownership, so the record must not be used
  // to reach the parameter.
  void record(int position, void const* parameter) {
    calls.emplace_back(position, parameter);
  }
};

TEST(InterpolatingParam, HandsItselfAndItsInterpolaterParameterToTheirDispatcherOperations) {
  auto const project = std::make_shared<FakeProject>();
  auto const check = [](auto const& parameter, int position) {
    RecordingDispatcher dispatcher;
    // The dispatcher derives from both dispatcher classes, so the cast is needed to name the one
    // that is meant.
    parameter->receiveDispatcher(static_cast<ParameterDispatcher&>(dispatcher));
    // Goes through a const view of the parameter, so that the read-only operation is the one
    // called.
    std::as_const(*parameter).receiveDispatcher(static_cast<ConstParameterDispatcher&>(dispatcher));
    using Pair = std::pair<int, void const*>;
    // Exactly two calls in this order, both with the address of the parameter itself. An
    // additional call for the nested parameter would fail here.
    EXPECT_EQ(dispatcher.calls,
              (std::vector<Pair>{{position, parameter.get()}, {-position, parameter.get()}}));
  };
  auto const floats = std::make_shared<InterpolatingParam<float>>(project, "f", nullptr);
  auto const doubles = std::make_shared<InterpolatingParam<double>>(project, "d", nullptr);
  auto const ints = std::make_shared<InterpolatingParam<int>>(project, "i", nullptr);
  // Passed as the base type that the dispatcher receives: addresses are compared as void pointers,
  // and a base part may lie at another address than the whole object.
  check(std::static_pointer_cast<Parameter<int>>(ints), 6);
  check(std::static_pointer_cast<Parameter<float>>(floats), 7);
  check(std::static_pointer_cast<Parameter<double>>(doubles), 8);
  check(interpolatersOf(*ints), 15);
  check(interpolatersOf(*floats), 16);
  check(interpolatersOf(*doubles), 17);

  // Lives on the stack without a shared pointer owning it. The dispatcher operations take a shared
  // pointer, which the parameter can't make of itself here, hence the bad_weak_ptr.
  InterpolatingParam<double> unowned(project, "d", nullptr);
  RecordingDispatcher dispatcher;
  EXPECT_THROW(unowned.receiveDispatcher(static_cast<ParameterDispatcher&>(dispatcher)),
               std::bad_weak_ptr);
}

// ---- The interpolater a value at a time blends with

// The linear rule, recording how many owners it had while it blended.
class OwnersCounting : public LinearInterpolater<double> {
 public:
  // Notes the owner count at the moment of blending and leaves the arithmetic to the linear rule,
  // so the values stay those of an ordinary ramp.
  double doInterpolate(double fromValue, double toValue, RationalTime fromTime, RationalTime toTime,
                       double time, RationalTime leadIn) const override {
    owners.push_back(self.use_count());
    return LinearInterpolater<double>::doInterpolate(fromValue, toValue, fromTime, toTime, time,
                                                     leadIn);
  }

  // A weak pointer, because a shared one would itself count as an owner and keep the object alive
  // for good.
  std::weak_ptr<Interpolater<double>> self;
  // Mutable because blending is a const operation. It has no lock of its own, so only one thread
  // at a time may blend with this object.
  mutable std::vector<long> owners;
};

std::shared_ptr<OwnersCounting> ownersCounting() {
  auto made = std::make_shared<OwnersCounting>();
  // The object can't know its owners while it is being constructed, so the weak pointer is filled
  // in once the shared pointer exists.
  made->self = made;
  return made;
}

// Readers on many threads read values at once: a value shares no ownership of the interpolater
// it blends with, whether the keyframe or the interpolater parameter holds it, so that no
// reader writes a reference count the others write too.
TEST(InterpolatingParam, BlendsWithoutSharingTheOwnershipOfItsInterpolater) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<double> parameter(project, "opacity", nullptr);
  parameter.setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  parameter.setKeyFrame(RationalTime(10), 100.0, RationalTime(0));
  parameter.setKeyFrame(RationalTime(20), 0.0, RationalTime(0));
  auto const chosen = ownersCounting();
  // Puts the first counter into the nested parameter, where it serves the span from 0 to 10; the
  // second one, set on the keyframe at 20, serves the span from 10 to 20.
  interpolatersOf(parameter)->setKeyFrameValue(RationalTime(0), chosen);
  auto const own = ownersCounting();
  parameter.setKeyFrameInterpolater(RationalTime(20), own);
  // Taken after both interpolaters are stored, so the counts include the local pointer and the
  // stored one.
  long const chosenOwners = chosen.use_count();
  long const ownOwners = own.use_count();

  EXPECT_EQ(parameter.valueAtTime(RationalTime(5)), 50.0);
  EXPECT_EQ(parameter.valueAtTime(RationalTime(15)), 50.0);
  // One entry for one blended value, equal to the count at rest. A shared pointer copied for the
  // duration of the blend would make the entry one higher.
  EXPECT_EQ(chosen->owners, std::vector<long>{chosenOwners});
  EXPECT_EQ(own->owners, std::vector<long>{ownOwners});
}

// The step parameter of interpolaters gives, between two of its keyframes, the earlier one's
// interpolater; when its later keyframe was given an interpolater of its own, that one decides.
TEST(InterpolatingParam, AnInterpolaterKeyframeWithAnInterpolaterOfItsOwnDecidesItsSpan) {
  using Choice = InterpolaterPointer<double>;
  // The opposite of the step: it picks the interpolater at the end of the span. Its values are
  // themselves interpolaters, so it is used to choose, not to compute a number.
  struct TakesTheLater : Interpolater<Choice> {
    TakesTheLater() : Interpolater<Choice>("late") {}
    Choice doInterpolate(Choice, Choice toValue, RationalTime, RationalTime, double,
                         RationalTime) const override {
      return toValue;
    }
  };
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<double> parameter(project, "opacity", nullptr);
  parameter.setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  parameter.setKeyFrame(RationalTime(100), 100.0, RationalTime(0));
  auto const interpolaters = interpolatersOf(parameter);
  interpolaters->setKeyFrame(RationalTime(50), LeftInterpolater<double>::instance(),
                             RationalTime(0));
  EXPECT_EQ(parameter.valueAtTime(RationalTime(25)), 25.0);  // linear until 50
  EXPECT_EQ(parameter.valueAtTime(RationalTime(75)), 0.0);   // the step from 50 on

  // Set on the keyframe already in place. This way is open, whereas handing the parameter a
  // keyframe that already carries an interpolater is refused.
  interpolaters->keyFrameAtTime(RationalTime(50))
      ->setInterpolater(std::make_shared<TakesTheLater>());
  // Time 25 lies in the nested span from 0 to 50, which ends at the changed keyframe. Its own
  // interpolater now returns the later value, the step, so the result falls from 25 to the 0 held
  // since time 0.
  EXPECT_EQ(parameter.valueAtTime(RationalTime(25)), 0.0);
  EXPECT_EQ(parameter.valueAtTime(RationalTime(50)), 0.0);
  EXPECT_EQ(parameter.valueAtTime(RationalTime(75)), 0.0);
}

// Values blend by the linear interpolater alike while the interpolater parameter is implicit
// and once it is made (by asking for it) holding its default; its keyframe set to the step
// interpolater then decides.
TEST(InterpolatingParam, TheImplicitAndTheMadeDefaultInterpolatersBlendAlike) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<double> parameter(project, "opacity", nullptr);
  parameter.setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  parameter.setKeyFrame(RationalTime(3), 1.0, RationalTime(0));
  // Collected before the nested parameter is asked for, because asking creates it and ends the
  // implicit state under test.
  std::vector<double> implicit;
  for (int time = 0; time <= 4; ++time) {
    implicit.push_back(parameter.valueAtTime(RationalTime(time)));
  }
  // Exact doubles are expected, including the thirds, and time 4 lies past the last keyframe and
  // holds its 1. The same numbers must come out again below.
  EXPECT_EQ(implicit, (std::vector<double>{0.0, 1.0 / 3, 2.0 / 3, 1.0, 1.0}));
  auto const interpolaters = interpolatersOf(parameter);  // made here
  for (int time = 0; time <= 4; ++time) {
    EXPECT_EQ(parameter.valueAtTime(RationalTime(time)), implicit[time]) << time;
  }
  // Changes the only keyframe of the nested parameter, so the whole ramp steps: 2 now gives 0
  // instead of 2/3.
  interpolaters->setKeyFrameValue(RationalTime(0), LeftInterpolater<double>::instance());
  EXPECT_EQ(parameter.valueAtTime(RationalTime(2)), 0.0);
}

// A class derived from the parameter that chooses its interpolaters itself is asked for them.
TEST(InterpolatingParam, ADerivedParameterChoosingItsInterpolatersIsAskedForThem) {
  // The function returns a shared pointer by value, which adds an owner, and the base class is
  // expected to blend without adding one. A shortcut for that must still give way to an override
  // like this one.
  struct AlwaysStepping : InterpolatingParam<double> {
    using InterpolatingParam<double>::InterpolatingParam;
    std::shared_ptr<Interpolater<double>> interpolaterAtTime(RationalTime) const override {
      return LeftInterpolater<double>::instance();
    }
  };
  auto const project = std::make_shared<FakeProject>();
  AlwaysStepping parameter(project, "opacity", nullptr);
  parameter.setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  parameter.setKeyFrame(RationalTime(10), 100.0, RationalTime(0));
  // The nested parameter still says linear, which would give 50; the 0 comes from the override.
  EXPECT_EQ(parameter.valueAtTime(RationalTime(5)), 0.0);
}

// ---- Value types

TEST(InterpolatingParam, IntegersTruncateTowardZero) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<int> parameter(project, "cursorAction", nullptr);
  parameter.setKeyFrame(RationalTime(0), 0, RationalTime(0));
  parameter.setKeyFrame(RationalTime(100), 10, RationalTime(0));
  // The exact blend is 9.9, cut to 9. Below, -9.9 becomes -9, where rounding down or to the
  // nearest would give -10.
  EXPECT_EQ(parameter.valueAtTime(RationalTime(99)), 9);
  parameter.setKeyFrameValue(RationalTime(100), -10);
  EXPECT_EQ(parameter.valueAtTime(RationalTime(99)), -9);
}

TEST(InterpolatingParam, FloatsBlendInDoubleAndRoundOnce) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<float> parameter(project, "intensity", nullptr);
  parameter.setKeyFrame(RationalTime(0), 1.0F, RationalTime(0));
  parameter.setKeyFrame(RationalTime(3), 2.0F, RationalTime(0));
  // The exact result is 4/3, and the literal is the float nearest to it.
  EXPECT_EQ(parameter.valueAtTime(RationalTime(1)), 1.33333337F);

  float const nan = std::numeric_limits<float>::quiet_NaN();
  // A float parameter stores a NaN, whereas the double parameter refuses one.
  parameter.setKeyFrameValue(RationalTime(0), nan);
  EXPECT_TRUE(std::isnan(parameter.valueAtTime(RationalTime(0))));
  // A NaN is unequal to itself, so even one and the same time counts as differing.
  EXPECT_TRUE(parameter.timesDiffer(RationalTime(0), RationalTime(0)));
}

TEST(InterpolatingParam, DoublesRefuseValuesThatAreNotFinite) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<double> parameter(project, "opacity", nullptr);
  parameter.setKeyFrame(RationalTime(0), 0.5, RationalTime(0));
  // True only if the edit throws with exactly this message. An edit that goes through or fails
  // with another message gives false, and an exception of an unrelated type escapes and fails the
  // test.
  auto const refused = [](auto const& edit) {
    try {
      edit();
    } catch (OrvantaException const& refusal) {
      return std::string(refusal.what()) ==
             "Setting keyframe value to an invalid floating-point number";
    }
    return false;
  };

  for (double const value :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::signaling_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    EXPECT_TRUE(refused([&] { parameter.setKeyFrame(RationalTime(5), value, RationalTime(0)); }));
    EXPECT_TRUE(refused([&] { parameter.setKeyFrameValue(RationalTime(0), value); }));
  }
  // The refused values have neither added a keyframe at 5 nor touched the 0.5 at 0.
  EXPECT_EQ(parameter.numKeyFrames(), 1);
  EXPECT_EQ(parameter.valueAtTime(RationalTime(0)), 0.5);

  // The limit is finiteness and not size: the largest double, negative zero and the smallest
  // subnormal are stored unchanged.
  for (double const value :
       {std::numeric_limits<double>::max(), -0.0, std::numeric_limits<double>::denorm_min()}) {
    parameter.setKeyFrameValue(RationalTime(0), value);
    // Compares the sign separately, because -0.0 and 0.0 are equal under ==.
    EXPECT_EQ(std::signbit(parameter.valueAtTime(RationalTime(0))), std::signbit(value));
    EXPECT_EQ(parameter.valueAtTime(RationalTime(0)), value);
  }
}

// ---- XML

TEST(InterpolatingParam, WritesTheSimpleFormAsAttributesOnly) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<double> doubles(project, "opacity", nullptr);
  // The lead-in of 2 does not keep the parameter from the simple form, and it does not appear in
  // the output.
  doubles.setKeyFrame(RationalTime(0), 0.1, RationalTime(2));
  InterpolatingParam<float> floats(project, "intensity", nullptr);
  floats.setKeyFrame(RationalTime(0), 0.1F, RationalTime(0));
  InterpolatingParam<int> ints(project, "cursorAction", nullptr);
  ints.setKeyFrame(RationalTime(0), -42, RationalTime(0));
  // Likewise an own interpolater on the single keyframe: the text below still says linr, the ident
  // that the nested parameter gives.
  ints.setKeyFrameInterpolater(RationalTime(0), LeftInterpolater<int>::instance());

  // The double is written with 17 significant digits and the float with 9, enough to read back the
  // same number.
  EXPECT_EQ(writeXml(doubles),
            "<InterpolatingParam id=\"1\" interp=\"linr\" value=\"0.10000000000000001\"  />\n");
  EXPECT_EQ(writeXml(floats),
            "<InterpolatingParam id=\"1\" interp=\"linr\" value=\"0.100000001\"  />\n");
  // The 1 shows up as one space of indentation, and the last argument is placed before the closing
  // of the tag.
  EXPECT_EQ(writeXml(ints, {}, 1, "name=\"cursorAction\""),
            " <InterpolatingParam id=\"1\" interp=\"linr\" value=\"-42\"  "
            "name=\"cursorAction\"/>\n");
}

TEST(InterpolatingParam, WritesFloatsWithNineSignificantDigits) {
  auto const project = std::make_shared<FakeProject>();
  struct Case {
    float value;
    char const* text;
  };
  // Trailing zeros are dropped, so 0.5 and 3 stay short; very small and very large numbers take
  // the exponent form; and the sign of a negative zero is kept.
  for (Case const& c : {Case{0.5F, "0.5"}, Case{0.1F, "0.100000001"}, Case{3.0F, "3"},
                        Case{1.0F / 3, "0.333333343"}, Case{0.00001F, "9.99999975e-06"},
                        Case{1e9F, "1e+09"}, Case{-0.0F, "-0"}}) {
    InterpolatingParam<float> parameter(project, "intensity", nullptr);
    parameter.setKeyFrame(RationalTime(0), c.value, RationalTime(0));
    EXPECT_EQ(
        writeXml(parameter),
        std::string("<InterpolatingParam id=\"1\" interp=\"linr\" value=\"") + c.text + "\"  />\n");
  }
}

TEST(InterpolatingParam, WritesTheFullFormWithItsInterpolaterParameter) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<double> parameter(project, "opacity", nullptr);
  parameter.setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  parameter.setKeyFrame(RationalTime(10), 1.5, RationalTime(1, 2));
  parameter.setKeyFrameInterpolater(RationalTime(10), LeftInterpolater<double>::instance());

  // Ids are given in the order of writing, so the nested parameter and its keyframe take 2 and 3
  // before the outer keyframes get 4 and 5. Interpolaters are written by their ident, and only a
  // keyframe with one of its own has the interpolater attribute.
  EXPECT_EQ(writeXml(parameter),
            "<InterpolatingParam id=\"1\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"interpolater\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"3\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </Parameters>\n"
            " <Keyframes>\n"
            " <Keyframe id=\"4\"  time=\"0/1\" value=\"0\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"5\"  time=\"10/1\" value=\"1.5\" leadInLength=\"1/2\""
            " interpolater=\"left\" />\n"
            " </Keyframes>\n"
            "</InterpolatingParam>\n");
}

TEST(InterpolatingParam, IsWrittenInFullUnlessBothParametersHoldOneKeyframeAtZero) {
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<int> parameter(project, "cursorAction", nullptr);
  auto const interpolaters = interpolatersOf(parameter);
  // The part that stays the same while the nested parameter holds just its default keyframe. Its
  // ids 2 and 3 are fixed because it is written ahead of the outer keyframes.
  std::string const linearInterpolaters =
      " <Parameters>\n"
      "  <Parameter id=\"2\"  name=\"interpolater\">\n"
      "   <Keyframes>\n"
      "   <Keyframe id=\"3\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
      "   </Keyframes>\n"
      "  </Parameter>\n"
      " </Parameters>\n";

  // No keyframe: the interpolater parameter only, and no value is asked for.
  EXPECT_EQ(writeXml(parameter),
            "<InterpolatingParam id=\"1\"  >\n" + linearInterpolaters + "</InterpolatingParam>\n");

  // One keyframe, but at 5 and not at 0: the simple form has no place for a time, so the full form
  // is needed.
  parameter.setKeyFrame(RationalTime(5), 7, RationalTime(0));
  EXPECT_EQ(writeXml(parameter), "<InterpolatingParam id=\"1\"  >\n" + linearInterpolaters +
                                     " <Keyframes>\n"
                                     " <Keyframe id=\"4\"  time=\"5/1\" value=\"7\""
                                     " leadInLength=\"0/1\" />\n"
                                     " </Keyframes>\n"
                                     "</InterpolatingParam>\n");

  // Now the outer parameter would qualify, but the nested one gets a second keyframe, which alone
  // forces the full form. The outer keyframe's id moves from 4 to 5 with it.
  parameter.moveKeyFrame(RationalTime(5), RationalTime(0));
  interpolaters->setKeyFrame(RationalTime(5), LeftInterpolater<int>::instance(), RationalTime(0));
  EXPECT_EQ(writeXml(parameter),
            "<InterpolatingParam id=\"1\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"interpolater\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"3\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
            "   <Keyframe id=\"4\"  time=\"5/1\" value=\"left\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </Parameters>\n"
            " <Keyframes>\n"
            " <Keyframe id=\"5\"  time=\"0/1\" value=\"7\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</InterpolatingParam>\n");

  // With the extra keyframe gone, both hold a single keyframe at 0 and the short form returns.
  interpolaters->removeKeyFrame(RationalTime(5));
  EXPECT_EQ(writeXml(parameter), "<InterpolatingParam id=\"1\" interp=\"linr\" value=\"7\"  />\n");

  // An empty nested parameter does not qualify either, as there is no interpolater to name in the
  // interp attribute. It is written as an element without content.
  interpolaters->removeKeyFrame(RationalTime(0));
  EXPECT_EQ(writeXml(parameter),
            "<InterpolatingParam id=\"1\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"interpolater\"/>\n"
            " </Parameters>\n"
            " <Keyframes>\n"
            " <Keyframe id=\"3\"  time=\"0/1\" value=\"7\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</InterpolatingParam>\n");
}

TEST(InterpolatingParam, ReadersAskingAtOnceGetOneInterpolaterParameterAndOneIdentAttribute) {
  auto const project = std::make_shared<FakeProject>();
  // A const parameter whose nested parameter has not been asked for yet, so the eight readers are
  // the first to ask and compete to create it.
  InterpolatingParam<double> const parameter(project, "opacity", nullptr);
  auto const interpolaters = testing::readTogether(
      *project->mutex(), 8, [&] { return parameter.interpolaterParameter(); });
  ASSERT_NE(interpolaters.front(), nullptr);
  for (auto const& seen : interpolaters) {
    EXPECT_EQ(seen, interpolaters.front());
  }
  EXPECT_EQ(parameter.interpolaterParameter(), interpolaters.front());
  // The competition must not leave extra keyframes in the one that was kept.
  EXPECT_EQ(*interpolaters.front()->keyFrameTimes(), std::vector<RationalTime>{RationalTime(0)});

  // The same for the attribute that holds the name: one object for the readers that ask at once
  // and for those that ask later.
  auto const idents =
      testing::readTogether(*project->mutex(), 8, [&] { return parameter.identAttribute(); });
  for (auto const& seen : idents) {
    EXPECT_EQ(seen, idents.front());
  }
  EXPECT_EQ(parameter.identAttribute(), idents.front());
  EXPECT_EQ(idents.front()->value(), "opacity");
}

// Readers on several threads read a ramp in playback order while a writer takes keyframes out
// and puts them back between their reads: each read finds its span in the ramp as it stands
// then, whatever the reader's previous reads found before the writer changed it.
TEST(InterpolatingParam, ReadersInPlaybackOrderFollowAWriterBetweenTheirReads) {
  constexpr int kReaders = 4;
  constexpr int kSweeps = 20;
  auto const project = std::make_shared<FakeProject>();
  InterpolatingParam<double> parameter(project, "opacity", nullptr);
  // The value is the time everywhere: taking a keyframe out of the ramp changes no value.
  for (int time = 0; time <= 200; time += 2) {
    parameter.setKeyFrame(RationalTime(time), time, RationalTime(0));
  }
  // Declared before the threads: the vector is destroyed first and joins them, so the signal and
  // the parameter outlive their use.
  testing::Signal go;
  std::vector<std::jthread> threads;
  for (int r = 0; r < kReaders; ++r) {
    threads.emplace_back([&] {
      EXPECT_TRUE(go.wait());
      for (int sweep = 0; sweep < kSweeps; ++sweep) {
        // Half steps put reads on keyframes, midway and close before the next one. As the
        // parameter has no scalable, 3/2 must give 1.5 and not the 2 of the keyframe half a unit
        // ahead.
        for (RationalTime time(1, 2); time < RationalTime(200); time += RationalTime(1, 2)) {
          // A failure leaves only this thread's function; the other readers and the writer go on.
          ASSERT_EQ(parameter.valueAtTime(time), time.asDouble()) << time;
        }
      }
    });
  }
  threads.emplace_back([&] {
    EXPECT_TRUE(go.wait());
    for (int round = 0; round < kSweeps * 10; ++round) {
      // 37 and 99 have no common factor, so the product modulo 99 runs through 0 to 98 in a
      // scattered order: round 1 gives 76. The times are the even ones from 2 to 198, so the
      // keyframes at 0 and 200 stay and the ramp keeps its ends.
      RationalTime const time(2 + 2 * (round * 37 % 99));
      // Held over the four edits, so a reader gets in before or after a round. The ramp's shape is
      // the same in between too: without 76, the keyframes 74 and 78 still blend to 76 there.
      ReadWriteMutex::ScopedWriteLock lock(*project->mutex());
      parameter.removeKeyFrame(time);
      parameter.setKeyFrame(time + RationalTime(1), time.asDouble() + 1, RationalTime(0));
      parameter.removeKeyFrame(time + RationalTime(1));
      parameter.setKeyFrame(time, time.asDouble(), RationalTime(0));
    }
  });
  // Set once the threads exist, so that they start close together, and before the vector's
  // destructor waits for them.
  go.set();
}

TEST(InterpolatingParam, ASharedCopyCarriesWhatWasChangedOfTheNameAndTheInterpolaters) {
  auto const project = std::make_shared<FakeProject>();
  auto const source = std::make_shared<InterpolatingParam<double>>(project, "opacity", nullptr);
  source->setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  source->setKeyFrame(RationalTime(10), 1.0, RationalTime(0));
  // Taken before the edits, to show further down that later changes of the source do not reach an
  // earlier copy.
  auto const untouched = source->sharedCopy();

  source->identAttribute()->setValue("alpha");
  interpolatersOf(*source)->setKeyFrame(RationalTime(5), LeftInterpolater<double>::instance(),
                                        RationalTime(0));
  auto const copy = source->sharedCopy();
  // The copy is owned by a shared pointer from the start, so unlike a parameter on the stack it
  // can hand out shared pointers to itself.
  EXPECT_EQ(copy->shared_from_this().get(), copy.get());
  EXPECT_EQ(copy->name(), "alpha");
  EXPECT_NE(copy->identAttribute(), source->identAttribute());
  EXPECT_NE(interpolatersOf(*copy), interpolatersOf(*source));
  EXPECT_EQ(*interpolatersOf(*copy)->keyFrameTimes(),
            (std::vector<RationalTime>{RationalTime(0), RationalTime(5)}));
  // The copied step from 5 on holds the 0; the linear value would be 0.7.
  EXPECT_EQ(copy->valueAtTime(RationalTime(7)), 0.0);

  EXPECT_EQ(untouched->name(), "opacity");
  EXPECT_EQ(untouched->valueAtTime(RationalTime(5)), 0.5);
  EXPECT_EQ(*interpolatersOf(*untouched)->keyFrameTimes(),
            std::vector<RationalTime>{RationalTime(0)});
}

TEST(InterpolatingParam, ReadsRacingTheReleaseOfTheProjectFinishOnALiveLock) {
  // The reader reads the value and the XML until the project is gone; the other thread lets
  // go of the project while the reader is busy, often in the middle of a read.
  constexpr int kTrials = 100;
  // Where the release falls within a read is left to the scheduler, so many short trials are run
  // to hit different spots.
  for (int trial = 0; trial < kTrials; ++trial) {
    auto project = std::make_shared<FakeProject>();
    InterpolatingParam<double> parameter(project, "opacity", nullptr);
    parameter.setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
    parameter.setKeyFrame(RationalTime(10), 1.0, RationalTime(0));
    testing::Signal reading;
    std::jthread reader([&] {
      // The exception has to be caught in here: one that leaves a thread's function ends the
      // program.
      try {
        for (;;) {
          ASSERT_EQ(parameter.valueAtTime(RationalTime(5)), 0.5);
          std::ostringstream xml;
          parameter.toXML(xml);
          // Set only after a complete value and XML read, so that the project is released while
          // the reader is truly at work.
          reading.set();
        }
      } catch (DanglingWeakPtrException<ThreadSafe const> const&) {
        // the project is gone: the reads end
      }
    });
    ASSERT_TRUE(reading.wait());
    // The reader's loop has no other regular end than the exception this causes. A read already
    // under way must keep the mutex alive until it has unlocked it. The thread is then joined at
    // the end of the trial, before the parameter is destroyed.
    project.reset();
  }
}

}  // namespace
}  // namespace Orvanta
