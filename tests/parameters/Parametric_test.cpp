/*
 * Covers what a parametric object offers on top of its parameters: lookup by name and identity,
 * conversion between global, parametric and parameter time, and reading values with the object's
 * transform applied. A read takes a parametric time, converts it to the parameter's own time for
 * the lookup, and hands the value to the transform together with the parametric time. The locking
 * tests use two probe classes whose transforms record whether the calling thread can take the
 * write lock at that moment. Together they separate three cases: an object that never named a
 * project, one whose project is alive, and one whose project has been destroyed.
 */
#include "orvanta/parameters/Parametric.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/ParametricHolder.h"
#include "support/commands/ExactRefusal.h"
#include "support/parameters/FakeParametric.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::FakeParametric;
using testing::FakeProject;

// Whether the calling thread holds a read lock of `project`: it is then refused the write lock.
bool readsUnderTheLockOf(FakeProject const& project) {
  try {
    // Relies on the mutex refusing a thread that would wait for its own read lock. When the lock
    // is granted, leaving the scope releases it again, so the probe leaves no lock behind.
    ReadWriteMutex::ScopedWriteLock const write(*project.mutex());
    return false;
  } catch (OrvantaException const&) {
    return true;
  }
}

// A host's own parametric object, written as a host wrote one before a parametric object could
// name its project: it names none. Its parameter time is its parametric time plus 2, and its
// transform doubles a value, noting whether the thread then held the parameter's project lock.
class HostParametric : public Parametric {
 public:
  HostParametric(std::shared_ptr<InterpolatingParam<double> const> parameter,
                 std::shared_ptr<FakeProject const> parameterProject)
      : parameter_(std::move(parameter)), parameterProject_(std::move(parameterProject)) {}

  int numParameters() const override { return 1; }
  std::unique_ptr<ParameterVector> parameterVector() const override {
    // The vector needs a project mutex, and having no project of its own, this object borrows the
    // parameter's.
    auto parameters = std::make_unique<ParameterVector>(parameter_->projectMutex());
    parameters->push_back(parameter_);
    return parameters;
  }
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  // Forms an inverse pair with fromParameterTime: parametric 3 becomes parameter time 5, and 5
  // becomes 3 again. Which parameter is asked about makes no difference.
  RationalTime toParameterTime(ParameterPointer const& /*parameter*/,
                               SafeRational time) const override {
    return RationalTime(time) + RationalTime(2);
  }
  SafeRational fromParameterTime(ParameterPointer const& /*parameter*/,
                                 RationalTime time) const override {
    return (time - RationalTime(2)).asRational();
  }
  SafeRational fromGlobalToParametricTime(SafeRational time) const override { return time; }
  // Despite the name nothing is clipped here: a negative time passes through unchanged.
  SafeRational clippingFromGlobalToParametricTime(SafeRational time) const override { return time; }
  double doubleParametricTransform(ParameterPointer const& /*parameter*/, double value,
                                   SafeRational /*time*/) const override {
    // Probing inside the transform catches a lock held during the call itself, which a check after
    // the read returned would miss.
    transformedUnderALock = readsUnderTheLockOf(*parameterProject_);
    return 2 * value;
  }
  SafeRational rationalScalar() const override { return SafeRational(1); }
  unsigned int xmlIdent(XMLOptions& /*options*/) const override { return 0; }

  // Starts true so that a test expecting false also proves the transform ran. Mutable because the
  // transform is const.
  mutable bool transformedUnderALock = true;

 private:
  std::shared_ptr<InterpolatingParam<double> const> parameter_;
  std::shared_ptr<FakeProject const> parameterProject_;
};

// A parameter of the library, itself parametric, whose transform notes whether the thread then
// held its project's lock.
class ProbedParameter : public InterpolatingParam<double> {
 public:
  explicit ProbedParameter(std::shared_ptr<FakeProject const> const& project)
      : InterpolatingParam<double>(project, "probed", nullptr), project_(project) {}

  double doubleParametricTransform(ParameterPointer const& /*parameter*/, double value,
                                   SafeRational /*time*/) const override {
    // Keeps the project alive while its mutex is probed. A project already gone counts as no lock
    // held.
    std::shared_ptr<FakeProject const> const project = project_.lock();
    transformedUnderItsLock = project != nullptr && readsUnderTheLockOf(*project);
    return 2 * value;
  }

  // Starts at the opposite of the expected result, so a transform that never ran fails the test.
  mutable bool transformedUnderItsLock = false;

 private:
  // Weak on purpose: an owning pointer would keep the project alive, and the test that destroys an
  // object's project could not do so through its own pointer.
  std::weak_ptr<FakeProject const> project_;
};

class ParametricTest : public ::testing::Test {
 protected:
  // Each call makes a distinct parameter without keyframes, even for a repeated name; the identity
  // tests depend on that.
  std::shared_ptr<LeftParameter<int>> stepParameter(std::string const& name) {
    return std::make_shared<LeftParameter<int>>(project_, name, nullptr);
  }

  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
};

TEST_F(ParametricTest, FindsTheFirstParameterOfAnExactName) {
  auto const opacity = stepParameter("opacity");
  auto const first = stepParameter("volume");
  auto const second = stepParameter("volume");
  FakeParametric object(project_, {opacity, first, second});

  // Two parameters share this name, and the one listed earlier wins.
  EXPECT_EQ(object.paramWithName("volume"), first);
  EXPECT_EQ(std::as_const(object).paramWithName("opacity"), opacity);
  // The match is exact: neither a difference in case nor a trailing space is forgiven, and a miss
  // gives null instead of an exception.
  EXPECT_EQ(object.paramWithName("Volume"), nullptr);
  EXPECT_EQ(object.paramWithName("volume "), nullptr);
  EXPECT_EQ(object.paramWithName(""), nullptr);
}

TEST_F(ParametricTest, KnowsItsParametersByIdentityNotByName) {
  auto const listed = stepParameter("opacity");
  FakeParametric const object(project_, {listed});

  EXPECT_TRUE(object.hasParameter(listed));
  // Same name, different object: not a member. Null is likewise answered with false instead of
  // being refused.
  EXPECT_FALSE(object.hasParameter(stepParameter("opacity")));
  EXPECT_FALSE(object.hasParameter(nullptr));
}

TEST_F(ParametricTest, ReleasesTheProjectReadLockBeforeReturning) {
  FakeParametric const object(project_, {stepParameter("opacity")});
  // One lookup that succeeds and one that fails run first, so a lock left behind on either path
  // would show in the check below.
  ASSERT_NE(object.paramWithName("opacity"), nullptr);
  ASSERT_FALSE(object.hasParameter(nullptr));

  // A thread still holding a read lock would be refused the write lock.
  EXPECT_NO_THROW({ ReadWriteMutex::ScopedWriteLock lock(*project_->mutex()); });
}

TEST_F(ParametricTest, FindsTheCloneEquivalentParameterByName) {
  auto const original = stepParameter("opacity");
  FakeParametric const object(project_, {original});
  auto const cloneParameter = stepParameter("opacity");
  // The clone lists its parameters in another order than the original, so a match by position
  // would return "volume".
  auto const clone = std::make_shared<FakeParametric>(
      project_, FakeParametric::Parameters{stepParameter("volume"), cloneParameter});
  ParametricHolder const holder(clone);

  auto const [cloneHolder, found] = object.findCloneEquivalentParameter(holder, original);
  EXPECT_EQ(cloneHolder.get(), clone.get());
  EXPECT_EQ(found, cloneParameter);

  // A name the clone lacks gives a null parameter.
  auto const [_, missing] = object.findCloneEquivalentParameter(holder, stepParameter("speed"));
  EXPECT_EQ(missing, nullptr);
}

TEST_F(ParametricTest, AnEmptyCloneHolderHasNoEquivalentParameter) {
  auto const original = stepParameter("opacity");
  FakeParametric const object(project_, {original});

  // With no clone to search, both halves of the result come back empty, and nothing is thrown.
  auto const [holder, found] = object.findCloneEquivalentParameter(ParametricHolder(), original);
  EXPECT_FALSE(holder);
  EXPECT_EQ(found, nullptr);
}

TEST_F(ParametricTest, ConvertsGlobalTimeForwardAndBackThroughTheDefaultInverse) {
  FakeParametric object(project_);
  object.globalOffset = SafeRational(10);

  // The offset is subtracted going in, 25/2 - 10 = 5/2, and added coming back. Rational arithmetic
  // keeps the round trip of -7/3 exact.
  EXPECT_EQ(object.fromGlobalToParametricTime(SafeRational(25, 2)), SafeRational(5, 2));
  EXPECT_EQ(object.fromParametricToGlobalTime(SafeRational(5, 2)), SafeRational(25, 2));
  EXPECT_EQ(
      object.fromParametricToGlobalTime(object.fromGlobalToParametricTime(SafeRational(-7, 3))),
      SafeRational(-7, 3));
}

TEST_F(ParametricTest, IntegerFormsTruncateTowardZero) {
  FakeParametric object(project_);
  object.scale = SafeRational(1, 2);

  // Rounding down would give -2 here; truncation gives -1, mirroring the result for 3.
  EXPECT_EQ(object.fromGlobalToParametricOrvTime(-3), -1);  // -3/2
  EXPECT_EQ(object.fromGlobalToParametricOrvTime(3), 1);
  // The clipping form stops at 0, where the plain one gave -1.
  EXPECT_EQ(object.clippingFromGlobalToParametricOrvTime(-3), 0);
  object.scale = SafeRational(1);
  object.globalOffset = SafeRational(1, 2);
  // The inverse adds the offset, -2 + 1/2 = -3/2, and truncates as the forward form does.
  EXPECT_EQ(object.fromParametricToGlobalOrvTime(-2), -1);  // -3/2
}

TEST_F(ParametricTest, RangesConvertTheirEndsAndTakeTheDifference) {
  FakeParametric object(project_);
  object.globalOffset = SafeRational(10);
  object.scale = SafeRational(3, 2);
  object.parameterOffset = RationalTime(1, 4);

  // Global [12, 16) is parametric [3, 9): the duration is scaled, not shifted.
  EXPECT_EQ(object.fromGlobalToParametricTimeRange(Range<OrvTime>(12, 4)),
            Range<SafeRational>(SafeRational(3), SafeRational(6)));
  // The ends 11 and 15 map to 3/2 and 15/2. The start truncates to 1, while the duration is still
  // 6.
  EXPECT_EQ(object.fromGlobalToParametricOrvTimeRange(Range<OrvTime>(11, 4)),
            Range<OrvTime>(1, 6));  // (3/2, 6)
  // Global 8 maps to -3 and is clipped to 0, while 12 maps to 3. The duration is taken between the
  // clipped ends, so it is 3 and not the unclipped 6.
  EXPECT_EQ(object.clippingFromGlobalToParametricTimeRange(Range<OrvTime>(8, 4)),
            Range<SafeRational>(SafeRational(0), SafeRational(3)));
  // The default inverse only undoes a shift, here by the parametric time of global 0, -15.
  EXPECT_EQ(
      object.fromParametricToGlobalTimeRange(Range<SafeRational>(SafeRational(3), SafeRational(6))),
      Range<SafeRational>(SafeRational(18), SafeRational(6)));
  EXPECT_EQ(object.fromParametricToGlobalOrvTimeRange(Range<OrvTime>(3, 6)), Range<OrvTime>(18, 6));

  // The ends 1 and 3 move to 5/4 and 13/4, so the start shifts by 1/4 and the duration stays 2.
  EXPECT_EQ(object.toParameterTimeRange(Range<SafeRational>(SafeRational(1), SafeRational(2))),
            Range<RationalTime>(RationalTime(5, 4), RationalTime(2)));
  EXPECT_EQ(object.fromParameterTimeRange(Range<RationalTime>(RationalTime(5, 4), RationalTime(2))),
            Range<SafeRational>(SafeRational(1), SafeRational(2)));
  // A length is a difference of two times, so the 1/4 offset cancels out and 7/3 is unchanged in
  // both directions.
  EXPECT_EQ(object.convertLengthToParameterTime(nullptr, SafeRational(7, 3)), RationalTime(7, 3));
  EXPECT_EQ(object.convertLengthFromParameterTime(nullptr, RationalTime(7, 3)), SafeRational(7, 3));
}

TEST_F(ParametricTest, ReadsAParameterAtItsOwnTimeAndTransformsDoubles) {
  auto const opacity = std::make_shared<InterpolatingParam<double>>(project_, "opacity", nullptr);
  opacity->setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  opacity->setKeyFrame(RationalTime(10), 1.0, RationalTime(0));
  FakeParametric object(project_, {opacity});
  object.parameterOffset = RationalTime(2);
  object.transform = [](double value, SafeRational time) { return value * time.asDouble(); };

  // Parametric 3 is parameter time 5, halfway up the ramp from 0 to 1. The plain read leaves the
  // transform out.
  EXPECT_DOUBLE_EQ(object.parameterValueAtTime<double>(opacity, SafeRational(3)), 0.5);
  // The transform receives the parametric time: 0.5 * 3 = 1.5. Given the parameter time 5, it
  // would yield 2.5.
  EXPECT_DOUBLE_EQ(object.transformedDoubleParameterValueAtTime(opacity, SafeRational(3)), 1.5);

  auto const steps = stepParameter("steps");
  steps->setKeyFrame(RationalTime(4), 7, RationalTime(0));
  // This parameter is not in the object's list, yet it is read through the object's clock all the
  // same: at 5, after its keyframe at 4. At an unshifted 3 it would be read before that keyframe.
  EXPECT_EQ(object.parameterValueAtTime<int>(steps, SafeRational(3)), 7);
}

// A host's own parametric object that names no project reads its values, each parameter under
// its own lock, and transforms them under no lock of its own.
TEST_F(ParametricTest, AHostsObjectThatNamesNoProjectReadsItsValues) {
  auto const opacity = std::make_shared<InterpolatingParam<double>>(project_, "opacity", nullptr);
  opacity->setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  opacity->setKeyFrame(RationalTime(10), 1.0, RationalTime(0));
  HostParametric const object(opacity, project_);

  EXPECT_DOUBLE_EQ(object.parameterValueAtTime<double>(opacity, SafeRational(3)), 0.5);
  // The 0.5 read at parameter time 5, doubled by the host's transform.
  EXPECT_DOUBLE_EQ(object.transformedDoubleParameterValueAtTime(opacity, SafeRational(3)), 1.0);
  EXPECT_FALSE(object.transformedUnderALock);
}

// The library's objects read their values, transformed too, under their own project's lock,
// even of a parameter of another project.
TEST_F(ParametricTest, TheLibrarysObjectsReadTheirValuesUnderTheirProjectsLock) {
  // With two projects, the flag checked below can be set only by the lock of the object's own
  // project, not by that of the parameter's.
  auto const other = std::make_shared<FakeProject>();
  auto const opacity = std::make_shared<InterpolatingParam<double>>(other, "opacity", nullptr);
  opacity->setKeyFrame(RationalTime(0), 0.25, RationalTime(0));
  ProbedParameter const object(project_);

  EXPECT_DOUBLE_EQ(object.transformedDoubleParameterValueAtTime(opacity, SafeRational(3)), 0.5);
  EXPECT_TRUE(object.transformedUnderItsLock);
}

// An object whose project is gone, the library's or a host's that names it, is refused its
// values though the parameter's project lives: unlike one that never had a project.
TEST_F(ParametricTest, AnObjectWhoseProjectIsGoneIsRefusedItsValues) {
  auto gone = std::make_shared<FakeProject>();
  auto const opacity = std::make_shared<InterpolatingParam<double>>(project_, "opacity", nullptr);
  opacity->setKeyFrame(RationalTime(0), 0.25, RationalTime(0));
  auto const library = std::make_shared<ProbedParameter>(gone);
  auto const host = std::make_shared<FakeParametric>(gone);
  // Drops the test's owning pointer. The parameter belongs to `project_`, which lives on, so a
  // refusal can come only from the object's side.
  gone.reset();

  // The two objects have different types, so both are converted to the base pointer to share one
  // list.
  for (std::shared_ptr<Parametric const> const& object :
       {std::shared_ptr<Parametric const>(library), std::shared_ptr<Parametric const>(host)}) {
    // Type and message are both compared, so a failure for some other reason would not pass as
    // this refusal. Plain and transformed reads are checked separately, since either could miss
    // the test for a lost project.
    EXPECT_EQ(exactRefusal<DanglingWeakPtrException<ThreadSafe const>>(
                  [&] { object->parameterValueAtTime<double>(opacity, SafeRational(3)); }),
              "attempting to use an object whose project is gone");
    EXPECT_EQ(exactRefusal<DanglingWeakPtrException<ThreadSafe const>>(
                  [&] { object->transformedDoubleParameterValueAtTime(opacity, SafeRational(3)); }),
              "attempting to use an object whose project is gone");
  }
}

}  // namespace
}  // namespace Orvanta
