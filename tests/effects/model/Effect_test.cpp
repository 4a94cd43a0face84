/*
 * Checks the behaviour shared by effects, using a fake one: its range in parameter time, the
 * whole-unit times derived from that range, the XML it writes, and the conversions it borrows from
 * its parent. Further tests count the notifications a change sends, compare a copy with its
 * source, and find out which operations need the project's read lock. The parent and the project
 * are held weakly, so several tests destroy one of them and check what the effect does afterwards.
 */
#include "orvanta/effects/model/Effect.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/model/EffectTimeConverter.h"
#include "orvanta/effects/model/VectorEffectable.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/parameters/FakeEffect.h"
#include "support/parameters/FakeTimedParametric.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeEffect;
using testing::FakeProject;
using testing::UpdateCounter;
using testing::writeXml;

// An effect list whose owner is parametric: parameter time is twice parametric time and
// global time is parametric time plus 5.
class ParametricList : public VectorEffectable, public testing::FakeTimedParametric {
 public:
  explicit ParametricList(std::weak_ptr<ThreadSafe const> project)
      : FakeTimedParametric(std::move(project), 100) {
    setScale(2);
  }
  SafeRational fromGlobalToParametricTime(SafeRational time) const override { return time - 5; }
};

// A converter that converts nothing.
class NoConversion : public EffectTimeConverter {
 public:
  SafeRational parentTimeToEffectTime(SafeRational t) const override { return t; }
  SafeRational parentTimeToThisTime(SafeRational t) const override { return t; }
  SafeRational clippingParentTimeToThisTime(SafeRational t) const override { return t; }
  EffectTimeConverter* timeConverterParent() const override { return nullptr; }
  void setTimeConverterParent(EffectTimeConverter* /*parent*/) override {}
};

// The largest OrvTime serves as both the end and the duration of an effect that has no end.
constexpr OrvTime kNoEnd = std::numeric_limits<OrvTime>::max();

class EffectTest : public ::testing::Test {
 protected:
  // Has to come before the effect, since members are initialised in the order they are declared
  // and the effect's initialiser uses the project.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<FakeEffect> effect = std::make_shared<FakeEffect>("Glow", project);
};

TEST_F(EffectTest, ANewEffectAppliesFromMinusTwoToTheTwentySeventhOnWithoutEnd) {
  EXPECT_EQ(effect->name(), "Glow");
  EXPECT_EQ(FakeEffect("", project).name(), "");
  // The start is minus 2 to the 27th, and the duration of -1 means that there is no end.
  EXPECT_EQ(effect->parameterRange(),
            Range<RationalTime>(RationalTime(-134217728), RationalTime(-1)));
  EXPECT_TRUE(effect->containsParameterTime(RationalTime(-134217728)));
  EXPECT_TRUE(effect->containsParameterTime(RationalTime(1LL << 40)));
  // One unit before the start is outside, while the start itself is inside.
  EXPECT_FALSE(effect->containsParameterTime(RationalTime(-134217729)));
  EXPECT_EQ(effect->startTime(), -134217728);
  EXPECT_EQ(effect->endTime(), kNoEnd);
  EXPECT_EQ(effect->duration(), kNoEnd);
  // Both parts are reported at their limits: the duration stays at the largest value and is not
  // corrected for the negative start.
  EXPECT_EQ(effect->timeRange(), Range<OrvTime>(-134217728, kNoEnd));
  EXPECT_EQ(effect->numParameters(), 0);
  EXPECT_EQ(effect->effectTimeConverter(), nullptr);
  EXPECT_TRUE(effect->parentEffectable().expired());
}

struct ContainmentCase {
  RationalTime start;
  RationalTime duration;
  RationalTime t;
  bool contained;
};

TEST_F(EffectTest, ContainsTheTimesOfItsRange) {
  // The start belongs to the range and the end does not: with start 0 and duration 10, 9.99 is
  // inside and 10 is not. Only a duration of exactly -1 means no end. Durations of 0 and -2 give a
  // range that contains nothing, not even its start.
  std::vector<ContainmentCase> const cases = {
      {RationalTime(0), RationalTime(10), RationalTime(0), true},
      {RationalTime(0), RationalTime(10), RationalTime(999, 100), true},
      {RationalTime(0), RationalTime(10), RationalTime(10), false},
      {RationalTime(0), RationalTime(10), RationalTime(-1), false},
      {RationalTime(5), RationalTime(-1), RationalTime(5), true},
      {RationalTime(5), RationalTime(-1), RationalTime(1000000), true},
      {RationalTime(5), RationalTime(-1), RationalTime(4), false},
      {RationalTime(5), RationalTime(0), RationalTime(5), false},
      {RationalTime(5), RationalTime(-2), RationalTime(5), false},
      {RationalTime(5), RationalTime(-2), RationalTime(4), false},
  };
  for (ContainmentCase const& c : cases) {
    effect->setParameterRange({c.start, c.duration});
    EXPECT_EQ(effect->containsParameterTime(c.t), c.contained)
        << effect->parameterRange() << " " << c.t;
  }
}

struct TemporalCase {
  RationalTime start;
  RationalTime duration;
  OrvTime startTime;
  OrvTime endTime;
  OrvTime duration_;
};

TEST_F(EffectTest, TemporalValuesTruncateTowardZero) {
  // The end is the exact sum of start and duration, truncated afterwards. For -5/2 and 10 the sum
  // is 7.5 and the end is 7, although the truncated start of -2 plus 10 would be 8. For 1/3 and
  // 7/2 the sum is 23/6, which gives 3. In the last row the sum would pass the largest value, so
  // the end stays there, while the duration is still 1. Durations of 0 and -2 report no end.
  std::vector<TemporalCase> const cases = {
      {RationalTime(1, 3), RationalTime(7, 2), 0, 3, 3},
      {RationalTime(-5, 2), RationalTime(10), -2, 7, 10},
      {RationalTime(5), RationalTime(0), 5, kNoEnd, kNoEnd},
      {RationalTime(5), RationalTime(-2), 5, kNoEnd, kNoEnd},
      {RationalTime(std::numeric_limits<long long>::max()), RationalTime(1),
       std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max(), 1},
  };
  for (TemporalCase const& c : cases) {
    effect->setParameterRange({c.start, c.duration});
    EXPECT_EQ(effect->startTime(), c.startTime) << c.start;
    EXPECT_EQ(effect->endTime(), c.endTime) << c.start;
    EXPECT_EQ(effect->duration(), c.duration_) << c.start;
  }
}

TEST_F(EffectTest, WritesTheRangeOnlyWhenItDiffersFromTheDefault) {
  auto const level = std::make_shared<LeftParameter<int>>(project, "level", nullptr);
  auto const mode = std::make_shared<LeftParameter<int>>(project, "mode", nullptr);
  FakeEffect withParameters("Glow", project, {mode, level});

  // The range is untouched here, so no range attribute is written. The effect takes id 1 and its
  // two parameters take 2 and 3.
  EXPECT_EQ(writeXml(withParameters),
            "<Effect id=\"1\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  />\n"
            "  <Parameter id=\"3\"  />\n"
            " </Parameters>\n"
            "</Effect>\n");

  // A difference in one part of the range is enough for it to be written. Here the start is still
  // the default and the duration is new; in the next step it is the other way round.
  effect->setParameterRange({RationalTime(-134217728), RationalTime(5)});
  EXPECT_EQ(writeXml(*effect),
            "<Effect id=\"1\" range=\"(-134217728/1,5/1)\"  >\n"
            " <Parameters>\n"
            " </Parameters>\n"
            "</Effect>\n");
  effect->setParameterRange({RationalTime(0), RationalTime(-1)});
  EXPECT_EQ(writeXml(*effect),
            "<Effect id=\"1\" range=\"(0/1,-1/1)\"  >\n"
            " <Parameters>\n"
            " </Parameters>\n"
            "</Effect>\n");
  effect->setParameterRange({RationalTime(0), RationalTime(5)});
  // Metadata goes after the parameters, and its value is escaped. Without any metadata the element
  // is left out altogether, unlike Parameters, which is written even when empty.
  effect->addMetaData("note", std::string("a<b"));
  EXPECT_EQ(writeXml(*effect),
            "<Effect id=\"1\" range=\"(0/1,5/1)\"  >\n"
            " <Parameters>\n"
            " </Parameters>\n"
            " <MetaData>\n"
            "  <entry key=\"note\" val=\"a&lt;b\"/>\n"
            " </MetaData>\n"
            "</Effect>\n");
}

TEST_F(EffectTest, ConvertsTimesThroughALiveParametricParent) {
  auto const parent = std::make_shared<ParametricList>(project);
  effect->setParentEffectable(parent);
  EXPECT_EQ(effect->parentEffectable().lock(), parent);
  // The parent's scale is 2, so 3/2 in parametric time is 3 in parameter time, and the conversion
  // back below returns 3/2.
  EXPECT_EQ(effect->toParameterTime(nullptr, SafeRational(3, 2)), RationalTime(3));
  EXPECT_EQ(effect->toParameterTime(SafeRational(3, 2)), RationalTime(3));
  EXPECT_EQ(effect->fromParameterTime(nullptr, RationalTime(3)), SafeRational(3, 2));
  // The parent subtracts 5 from a global time: 12 - 5 = 7.
  EXPECT_EQ(effect->fromGlobalToParametricTime(12), 7);
  EXPECT_EQ(effect->clippingFromGlobalToParametricTime(12), 7);
  // Lengths follow the parent's conversions.
  EXPECT_EQ(effect->convertLengthToParameterTime(nullptr, 4), RationalTime(8));

  // A parent that is not parametric, or is gone, converts nothing.
  auto const plain = std::make_shared<VectorEffectable>();
  effect->setParentEffectable(plain);
  EXPECT_EQ(effect->toParameterTime(nullptr, SafeRational(3, 2)), RationalTime(3, 2));
  {
    // This parent dies with the block, because the effect's pointer does not keep it alive. Later
    // conversions then act as if there were no parent: 3 stays 3 and 12 stays 12.
    auto const gone = std::make_shared<ParametricList>(project);
    effect->setParentEffectable(gone);
  }
  EXPECT_TRUE(effect->parentEffectable().expired());
  EXPECT_EQ(effect->fromParameterTime(nullptr, RationalTime(3)), SafeRational(3));
  EXPECT_EQ(effect->fromGlobalToParametricTime(12), 12);
}

TEST_F(EffectTest, EveryChangeReportsOnceAndReadsReportNothing) {
  UpdateCounter counter;
  effect->attach(&counter);
  auto const opacity = std::make_shared<LeftParameter<double>>(project, "opacity", nullptr);

  Range<RationalTime> const range = effect->parameterRange();
  // The range set is the one the effect already has. It is reported all the same, so observers
  // cannot take a notification as proof of a new value.
  effect->setParameterRange(range);
  EXPECT_EQ(counter.count(), 1);
  effect->setLeftEdgeModificationLength("fade", 10);
  effect->setRightEdgeModificationLength("fade", 10);
  effect->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  effect->addRightEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  // One report for the range plus one for each of the four edge changes makes 5.
  EXPECT_EQ(counter.count(), 5);
  (void)effect->leftEdgeModifications("fade");
  (void)effect->rightEdgeModificationLength("fade");
  (void)effect->edgeModGroupNames();
  (void)effect->parameterRange();
  // Setting the converter or the parent is not reported, so the count stays at 5.
  effect->setEffectTimeConverter(nullptr);
  effect->setParentEffectable({});
  EXPECT_EQ(counter.count(), 5);
  effect->removeLeftEdgeModification("fade", opacity);
  effect->removeRightEdgeModification("fade", opacity);
  EXPECT_EQ(counter.count(), 7);
  // A refused change reports nothing.
  EXPECT_THROW(effect->removeRightEdgeModification("fade", opacity), OrvantaException);
  EXPECT_EQ(counter.count(), 7);

  // While a collection is open the effect is handed to the collector and notified at its end.
  {
    // Two changes inside the collection are merged into one notification when it closes: the count
    // stays at 7 within the block and is 8 after it.
    UpdateCollector::Collection collection;
    effect->setParameterRange(range);
    effect->setParameterRange(range);
    EXPECT_EQ(counter.count(), 7);
  }
  EXPECT_EQ(counter.count(), 8);
  // The counter is a local and the effect belongs to the fixture, so the effect outlives it.
  // Detaching ends the effect's link to the counter in time.
  effect->detach(&counter);
}

TEST_F(EffectTest, EdgeModificationsAreTheEffectsOwn) {
  auto const opacity = std::make_shared<LeftParameter<double>>(project, "opacity", nullptr);
  effect->setParameterRange({RationalTime(0), RationalTime(50)});
  effect->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  // The two edges ask for 30 each, 60 together, but the effect lasts only 50. Each length reads
  // back as 25, so the fades meet in the middle and do not overlap.
  effect->setLeftEdgeModificationLength("fade", 30);
  effect->setRightEdgeModificationLength("fade", 30);
  // Bounded by the effect's own duration.
  EXPECT_EQ(effect->leftEdgeModificationLength("fade"), 25);
  EXPECT_EQ(effect->rightEdgeModificationLength("fade"), 25);
  ASSERT_EQ(effect->leftEdgeModifications("fade").size(), 1U);
  EXPECT_EQ(*effect->edgeModGroupNames(), std::vector<std::string>{"fade"});
  // The effect's body does not write them.
  EXPECT_EQ(writeXml(*effect),
            "<Effect id=\"1\" range=\"(0/1,50/1)\"  >\n"
            " <Parameters>\n"
            " </Parameters>\n"
            "</Effect>\n");
}

TEST_F(EffectTest, ACopyKeepsNameRangeAndMetadataButNoTies) {
  auto const parent = std::make_shared<ParametricList>(project);
  auto const opacity = std::make_shared<LeftParameter<double>>(project, "opacity", nullptr);
  UpdateCounter counter;
  effect->attach(&counter);
  effect->setParentEffectable(parent);
  NoConversion converter;
  effect->setEffectTimeConverter(&converter);
  EXPECT_EQ(effect->effectTimeConverter(), &converter);
  effect->setParameterRange({RationalTime(2), RationalTime(8)});
  effect->addMetaData("note", std::string("x"));
  effect->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));

  std::shared_ptr<FakeEffect> const copy(effect->clone());
  EXPECT_EQ(copy->name(), "Glow");
  EXPECT_EQ(copy->parameterRange(), Range<RationalTime>(RationalTime(2), RationalTime(8)));
  EXPECT_EQ(copy->metaDataValue("note"), "x");
  // The copy has an attribute object of its own with the same value, so changing one effect's
  // metadata object does not reach the other.
  EXPECT_NE(copy->metaDataAttribute("note"), effect->metaDataAttribute("note"));
  // Parent, converter and edge modifications all stay behind with the source. A copy has to be
  // placed under a parent again before its times are converted.
  EXPECT_TRUE(copy->parentEffectable().expired());
  EXPECT_EQ(copy->effectTimeConverter(), nullptr);
  EXPECT_TRUE(copy->edgeModGroupNames()->empty());
  copy->setParameterRange({RationalTime(0), RationalTime(1)});
  // The two reports come from the source's range and its edge modification. Adding metadata is not
  // counted, and neither is the change made to the copy, which did not take over the source's
  // observers.
  EXPECT_EQ(counter.count(), 2);
  effect->detach(&counter);
}

// The operation's text labels a failure. The function takes a non-const effect because some cases
// change it, and the flag says whether the call is expected to need the project.
struct LockCase {
  char const* operation;
  std::function<void(Effect&)> run;
  bool locked;
};

// An operation that takes the project's read lock fails once the project is gone; one that
// takes none still works. The forwarded edge-modification reads take none (their lengths
// read the effect's duration, which does).
TEST_F(EffectTest, ReadsLockAsAnEffectDoes) {
  auto const opacity = std::make_shared<LeftParameter<double>>(project, "opacity", nullptr);
  effect->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  // Releases the last owner of the project. The parameter and the modification are made
  // beforehand, while the project still exists.
  project.reset();

  // Makes the reads go through a const reference, so that a const overload is the one tested where
  // there are two.
  auto const constOf = [](Effect& on) -> Effect const& { return on; };
  // The cases share one effect and run from top to bottom. The removal needs the "fade"
  // modification added before the loop, since removing one that is absent throws, so a case that
  // removes it earlier would break this one.
  std::vector<LockCase> const cases = {
      {"name", [&](Effect& on) { constOf(on).name(); }, true},
      {"parameterRange", [&](Effect& on) { constOf(on).parameterRange(); }, true},
      {"containsParameterTime",
       [&](Effect& on) { constOf(on).containsParameterTime(RationalTime(0)); }, true},
      {"fromGlobalToParametricTime", [&](Effect& on) { constOf(on).fromGlobalToParametricTime(0); },
       true},
      {"leftEdgeModifications", [&](Effect& on) { constOf(on).leftEdgeModifications("fade"); },
       false},
      {"rightEdgeModifications", [&](Effect& on) { constOf(on).rightEdgeModifications("fade"); },
       false},
      {"edgeModGroupNames", [&](Effect& on) { constOf(on).edgeModGroupNames(); }, false},
      {"removeLeftEdgeModification",
       [&](Effect& on) { on.removeLeftEdgeModification("fade", opacity); }, false},
      {"addRightEdgeModification",
       [&](Effect& on) {
         on.addRightEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
       },
       false},
  };
  using Dangling = DanglingWeakPtrException<ThreadSafe const>;
  for (LockCase const& c : cases) {
    if (c.locked) {
      // Names the exact exception, so that a refusal for some other reason, such as an
      // OrvantaException of a different type, does not pass for a missing project.
      EXPECT_THROW(c.run(*effect), Dangling) << c.operation;
    } else {
      EXPECT_NO_THROW(c.run(*effect)) << c.operation;
    }
  }
}

}  // namespace
}  // namespace Orvanta
