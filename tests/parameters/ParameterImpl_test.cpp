/*
 * Exercises keyframe storage, edits, lookup and evaluation through step parameters bound to a fake
 * project. Edits are checked from three sides: the stored keyframes, the exception with the time
 * it carries, and the number of updates an attached counter hears. A probe parameter with a
 * recording interpolater reaches blending and a shift that fails midway. The fixture owns the
 * project while parameters refer to it weakly, so a test can let it expire. The last two tests
 * cover waiting for the project's lock and running out of memory during an edit.
 */
#include "orvanta/parameters/ParameterImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/FailingAllocations.h"
#include "support/media/FixedScalar.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/project/FakeProject.h"
#include "support/threads/Signal.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FixedScalar;
using testing::refusedAt;

// These two times answer a search for a neighbour that does not exist: the earliest when nothing
// comes before, the latest when nothing comes after or the parameter is empty.
RationalTime const kBeforeAll(std::numeric_limits<std::int64_t>::min(), 1);
RationalTime const kAfterAll(std::numeric_limits<std::int64_t>::max(), 1);

// Records every blend it is asked for and answers 99.
class RecordingInterpolater : public Interpolater<int> {
 public:
  RecordingInterpolater() : Interpolater<int>("rcrd") {}

  int doInterpolate(int fromValue, int toValue, RationalTime fromTime, RationalTime toTime,
                    double time, RationalTime leadIn) const override {
    // The arguments are kept in the order received, so a test can compare a whole call with one
    // tuple. The answer 99 is no keyframe's value in these tests, which makes a blended result
    // easy to tell from a held one.
    calls.emplace_back(fromValue, toValue, fromTime, toTime, time, leadIn);
    return 99;
  }

  // Mutable because doInterpolate is const yet has to append here.
  mutable std::vector<std::tuple<int, int, RationalTime, RationalTime, double, RationalTime>> calls;
};

// A step parameter that blends through a recording interpolater and refuses new keyframes at
// or after a limit, to reach the paths a plain step parameter never takes.
class ProbeParameter : public LeftParameter<int> {
 public:
  ProbeParameter(std::weak_ptr<ThreadSafe const> project, Scalable const* scalable = nullptr)
      : LeftParameter<int>(std::move(project), "probe", scalable) {}

  using LeftParameter<int>::setKeyFrame;
  // The limit is checked before the base class is called, so a refused keyframe never reaches
  // storage. shiftKeyFrames stores its keyframes through this override too, which is how a test
  // makes a shift fail partway.
  void setKeyFrame(RationalTime time, int const& value, RationalTime leadIn) override {
    if (time >= refuseFrom) {
      throw KeyFrameException(time);
    }
    LeftParameter<int>::setKeyFrame(time, value, leadIn);
  }

  // The same recorder serves every time, so calls from different intervals collect in one list.
  std::shared_ptr<Interpolater<int>> interpolaterAtTime(RationalTime) const override {
    return interpolater;
  }

  std::shared_ptr<RecordingInterpolater> interpolater = std::make_shared<RecordingInterpolater>();
  // Starts at the latest time, so ordinary test times pass until a test lowers it. The limit
  // itself is refused as well.
  RationalTime refuseFrom = kAfterAll;
};

// Everything stored, down to the keyframe objects, to prove that a refused edit changed
// nothing.
using State = std::vector<std::tuple<RationalTime, int, RationalTime, KeyFrame<int> const*>>;

// Walks the times in stored order and keeps each keyframe's address beside its contents, so a
// keyframe swapped for an equal copy still shows as a change. The addresses own nothing and may
// only be followed while the keyframes are alive.
State stateOf(Parameter<int> const& parameter) {
  State state;
  auto const times = parameter.keyFrameTimes();
  for (RationalTime time : *times) {
    auto const keyFrame = parameter.keyFrameAtTime(time);
    state.emplace_back(keyFrame->time(), keyFrame->value(), keyFrame->leadInLength(),
                       keyFrame.get());
  }
  return state;
}

class ParameterImplTest : public ::testing::Test {
 protected:
  std::shared_ptr<LeftParameter<int>> makeParameter() {
    return std::make_shared<LeftParameter<int>>(project, "level", nullptr);
  }

  // The only lasting owner of the project. Parameters receive a weak pointer, so resetting this
  // member leaves them without one.
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
};

TEST_F(ParameterImplTest, AnEmptyParameterAnswersTheSentinelsAndHasNoValue) {
  auto const parameter = makeParameter();
  EXPECT_EQ(parameter->numKeyFrames(), 0);
  EXPECT_TRUE(parameter->keyFrameTimes()->empty());
  EXPECT_EQ(parameter->firstKeyFrameTime(), kAfterAll);
  EXPECT_EQ(parameter->nextKeyFrameTime(5), kAfterAll);
  EXPECT_EQ(parameter->previousKeyFrameTime(5), kBeforeAll);
  EXPECT_FALSE(parameter->hasKeyFrameInRange(Range<RationalTime>(-100, 200)));
  // With no keyframes at all the exception carries time 0 and not the 42 asked for, whereas the
  // lookup of one particular keyframe below reports the time it was given.
  EXPECT_TRUE(refusedAt([&] { parameter->valueAtTime(42); }, 0));
  EXPECT_TRUE(refusedAt([&] { parameter->keyFrameRange(); }, 0));
  EXPECT_TRUE(refusedAt([&] { parameter->timesDiffer(1, 2); }, 0));
  EXPECT_TRUE(refusedAt([&] { parameter->keyFrameAtTime(3); }, 3));
}

TEST_F(ParameterImplTest, MakingTheMetaDataMapAgainKeepsTheMapThereIs) {
  auto const parameter = makeParameter();
  EXPECT_EQ(parameter->metaDataPtr(), nullptr);
  parameter->generateMetaDataMap();
  ASSERT_NE(parameter->metaDataPtr(), nullptr);
  // The entry is a marker: if the second call built a fresh map, its key would be gone. The null
  // value does not matter, since only the key is counted.
  parameter->metaDataPtr()->emplace("kept", nullptr);
  parameter->generateMetaDataMap();
  ASSERT_NE(parameter->metaDataPtr(), nullptr);
  EXPECT_EQ(parameter->metaDataPtr()->count("kept"), 1u);
}

TEST_F(ParameterImplTest, FindsKeyFramesAndTheirNeighboursByTime) {
  auto const parameter = makeParameter();
  // Stored out of order on purpose, so the sorted list of times below cannot come from insertion
  // order.
  for (int time : {10, 0, 5}) {
    parameter->setKeyFrame(time, time * 2, 0);
  }
  EXPECT_EQ(parameter->numKeyFrames(), 3);
  EXPECT_EQ(*parameter->keyFrameTimes(), (std::vector<RationalTime>{0, 5, 10}));
  EXPECT_EQ(parameter->firstKeyFrameTime(), RationalTime(0));
  EXPECT_EQ(parameter->previousKeyFrameTime(5), RationalTime(0));
  EXPECT_EQ(parameter->nextKeyFrameTime(5), RationalTime(10));
  // A neighbour search needs no keyframe at the time it starts from: from 1/3 the next one is at
  // 5. When it does start on a keyframe, that keyframe is not its own neighbour.
  EXPECT_EQ(parameter->nextKeyFrameTime(RationalTime(1, 3)), RationalTime(5));
  EXPECT_EQ(parameter->previousKeyFrameTime(0), kBeforeAll);
  EXPECT_EQ(parameter->nextKeyFrameTime(10), kAfterAll);
  EXPECT_TRUE(parameter->hasKeyFrameAtTime(5));
  EXPECT_FALSE(parameter->hasKeyFrameAtTime(RationalTime(9, 2)));
  EXPECT_EQ(parameter->keyFrameAtTime(5)->value(), 10);
  EXPECT_EQ(parameter->keyFrameRange(), Range<RationalTime>(0, 10));
}

TEST_F(ParameterImplTest, ARangeHoldsKeyFramesAtBothOfItsEnds) {
  struct Case {
    RationalTime keyFrame;
    bool inRange;
  };
  // A range is a start and a length, so (2, 3) runs from 2 to 5. Keyframes at 2 and 5 count, while
  // 5.5 and 1.5 fall just outside.
  for (Case const c : {Case{2, true}, Case{5, true}, Case{RationalTime(11, 2), false},
                       Case{RationalTime(3, 2), false}}) {
    auto const parameter = makeParameter();
    parameter->setKeyFrame(c.keyFrame, 1, 0);
    EXPECT_EQ(parameter->hasKeyFrameInRange(Range<RationalTime>(2, 3)), c.inRange) << c.keyFrame;
  }
}

TEST_F(ParameterImplTest, OneKeyFrameGivesAnEmptyKeyFrameRange) {
  auto const parameter = makeParameter();
  parameter->setKeyFrame(7, 1, 0);
  // The length is the last time minus the first, which is 0 for a single keyframe.
  EXPECT_EQ(parameter->keyFrameRange(), Range<RationalTime>(7, 0));
}

// Keyframes 1 at 0, 2 at 10 with a lead-in of 4, 3 at 20.
class ParameterEdits : public ParameterImplTest {
 protected:
  // The lead-in of 4 reaches back from 10 to 6, and that stretch is what several refused edits run
  // into. The counter is attached last so that these three edits are not counted.
  ParameterEdits() {
    parameter->setKeyFrame(0, 1, 0);
    parameter->setKeyFrame(10, 2, 4);
    parameter->setKeyFrame(20, 3, 0);
    parameter->attach(&counter);
  }
  // Members are destroyed in reverse order, so the counter goes before the parameter. Detaching
  // here keeps the parameter from being left with a pointer to a dead observer.
  ~ParameterEdits() override { parameter->detach(&counter); }

  // Makes a keyframe bound to the fixture's project but not yet held by a parameter, as the
  // storing calls require.
  std::shared_ptr<KeyFrame<int>> keyFrame(RationalTime time, int value, RationalTime leadIn) {
    return std::make_shared<KeyFrame<int>>(project, time, value, leadIn);
  }

  std::shared_ptr<LeftParameter<int>> parameter = makeParameter();
  testing::UpdateCounter counter;
};

TEST_F(ParameterEdits, EverySuccessfulEditNotifiesExactlyOnce) {
  struct Case {
    char const* name;
    std::function<void(LeftParameter<int>&)> edit;
  };
  // Each edit is valid against keyframes at 0, 10 and 20. Two of them use a lead-in that ends
  // exactly on the previous keyframe, 30 - 10 = 20 and 20 - 10 = 10, which is still allowed.
  std::vector<Case> const cases = {
      {"setKeyFrame(time, value, leadIn)", [](auto& p) { p.setKeyFrame(5, 9, 0); }},
      {"setKeyFrame(keyFrame)", [this](auto& p) { p.setKeyFrame(keyFrame(30, 9, 10)); }},
      {"replaceKeyFrame", [this](auto& p) { p.replaceKeyFrame(20, keyFrame(20, 9, 0)); }},
      {"setKeyFrameValue", [](auto& p) { p.setKeyFrameValue(10, 9); }},
      {"removeKeyFrame", [](auto& p) { p.removeKeyFrame(20); }},
      {"setKeyFrameLeadInLength", [](auto& p) { p.setKeyFrameLeadInLength(20, 10); }},
      {"moveKeyFrame", [](auto& p) { p.moveKeyFrame(20, 25); }},
      {"shiftKeyFrames", [](auto& p) { p.shiftKeyFrames(3); }},
  };
  for (Case const& c : cases) {
    // Every case gets a fresh parameter, since an earlier edit may remove or move the keyframe a
    // later one needs. The counter is attached after the setup, so it hears the tested edit alone.
    auto const edited = makeParameter();
    edited->setKeyFrame(0, 1, 0);
    edited->setKeyFrame(10, 2, 4);
    edited->setKeyFrame(20, 3, 0);
    testing::UpdateCounter updates;
    edited->attach(&updates);
    c.edit(*edited);
    EXPECT_EQ(updates.count(), 1) << c.name;
    edited->detach(&updates);
  }
}

TEST_F(ParameterEdits, ARefusedEditThrowsWithItsTimeAndChangesNothing) {
  struct Case {
    char const* name;
    std::function<void()> edit;
    RationalTime time;
  };
  // A lead-in may not reach past the previous keyframe: 12 - 3 = 9 and 20 - 11 = 9 both pass the
  // one at 10, and moving 10 to 2 would start its lead-in at -2, before the one at 0. A move
  // reports its source time when nothing stands there, and its destination when that is what is
  // refused.
  std::vector<Case> const cases = {
      {"set on a keyframe", [&] { parameter->setKeyFrame(10, 9, 0); }, 10},
      {"set inside a lead-in", [&] { parameter->setKeyFrame(8, 9, 0); }, 8},
      {"set with a lead-in past the previous keyframe",
       [&] { parameter->setKeyFrame(keyFrame(12, 9, 3)); }, 12},
      {"replace where none stands", [&] { parameter->replaceKeyFrame(5, keyFrame(5, 9, 0)); }, 5},
      {"replace with a lead-in that does not fit",
       [&] { parameter->replaceKeyFrame(20, keyFrame(20, 9, 11)); }, 20},
      {"replace with no keyframe", [&] { parameter->replaceKeyFrame(20, nullptr); }, 20},
      {"value where none stands", [&] { parameter->setKeyFrameValue(5, 9); }, 5},
      {"remove where none stands", [&] { parameter->removeKeyFrame(5); }, 5},
      {"lead-in where none stands", [&] { parameter->setKeyFrameLeadInLength(5, 0); }, 5},
      {"lead-in that does not fit", [&] { parameter->setKeyFrameLeadInLength(20, 11); }, 20},
      {"move from where none stands", [&] { parameter->moveKeyFrame(5, 6); }, 5},
      {"move onto itself", [&] { parameter->moveKeyFrame(10, 10); }, 10},
      {"move onto a keyframe", [&] { parameter->moveKeyFrame(0, 20); }, 20},
      {"move into a lead-in", [&] { parameter->moveKeyFrame(0, 8); }, 8},
      {"move with a lead-in past the previous keyframe", [&] { parameter->moveKeyFrame(10, 2); },
       2},
  };
  // Taken once for all cases: they share one parameter, so a case that changed anything would also
  // show up in those after it.
  State const before = stateOf(*parameter);
  for (Case const& c : cases) {
    EXPECT_TRUE(refusedAt(c.edit, c.time)) << c.name;
    EXPECT_EQ(stateOf(*parameter), before) << c.name;
  }
  EXPECT_EQ(counter.count(), 0);
}

TEST_F(ParameterEdits, ANullKeyFrameIsRefusedBeforeAnyChange) {
  State const before = stateOf(*parameter);
  // There is no keyframe to take a time from, so only the exception's type is checked.
  // replaceKeyFrame with a null keyframe differs, as it can report the time it was given.
  EXPECT_THROW(parameter->setKeyFrame(std::shared_ptr<KeyFrame<int>>()), OrvantaException);
  EXPECT_EQ(stateOf(*parameter), before);
  EXPECT_EQ(counter.count(), 0);
}

TEST_F(ParameterEdits, ReplaceStoresTheNewKeyFrameUnderTheTimeGiven) {
  auto const old = parameter->keyFrameAtTime(20);
  // Made for time 9 but stored at 20: the time passed to replaceKeyFrame wins and is written into
  // the keyframe. The one it displaces is returned and keeps its own time.
  auto const replacement = keyFrame(9, 7, 0);
  EXPECT_EQ(parameter->replaceKeyFrame(20, replacement), old);
  EXPECT_EQ(parameter->keyFrameAtTime(20), replacement);
  EXPECT_EQ(replacement->time(), RationalTime(20));
  EXPECT_EQ(old->time(), RationalTime(20));
  EXPECT_FALSE(parameter->hasKeyFrameAtTime(9));
}

// A keyframe is stored itself, never copied, by one parameter at a time: another parameter
// refuses it while one holds it, and takes it once it was removed.
TEST_F(ParameterEdits, AKeyFrameIsStoredByOneParameterAtATime) {
  auto other = makeParameter();
  other->setKeyFrame(20, 7, 0);
  std::shared_ptr<KeyFrame<int>> const held = parameter->keyFrameAtTime(10);
  EXPECT_TRUE(held->held());
  State const before = stateOf(*other);
  EXPECT_TRUE(refusedAt([&] { other->setKeyFrame(held); }, 10));
  EXPECT_TRUE(refusedAt([&] { other->replaceKeyFrame(20, held); }, 20));
  EXPECT_EQ(stateOf(*other), before);
  EXPECT_EQ(held->time(), RationalTime(10));
  EXPECT_EQ(parameter->setKeyFrameValue(10, 8), 2);
  // The other parameter has a single keyframe, at 20, so its value 7 also holds at 10. Neither the
  // refused keyframe nor the edit of its value to 8 shows here.
  EXPECT_EQ(other->valueAtTime(10), 7);

  // Its own keyframe may take its own place.
  EXPECT_EQ(parameter->replaceKeyFrame(10, held), held);
  EXPECT_EQ(parameter->keyFrameAtTime(10), held);

  // Removal gives up the hold but leaves time, value and lead-in intact, so the same object can be
  // stored again without being rebuilt.
  auto const removed = parameter->removeKeyFrame(20);
  EXPECT_FALSE(removed->held());
  EXPECT_EQ(removed->time(), RationalTime(20));
  EXPECT_EQ(removed->value(), 3);
  parameter->setKeyFrame(removed);
  EXPECT_EQ(parameter->keyFrameAtTime(20), removed);
  EXPECT_EQ(parameter->setKeyFrameLeadInLength(20, 5), RationalTime(0));
  // The lead-in was set through the parameter and is read from the pointer obtained at removal,
  // which shows that storing it again kept the object itself.
  EXPECT_EQ(removed->leadInLength(), RationalTime(5));
  parameter->removeKeyFrame(20);
  EXPECT_EQ(other->replaceKeyFrame(20, removed)->value(), 7);
  EXPECT_EQ(other->keyFrameAtTime(20), removed);
  EXPECT_TRUE(removed->held());
  // Destroying a parameter releases its keyframes too, even those someone else still points to, so
  // they are free to be stored elsewhere.
  other.reset();
  EXPECT_FALSE(removed->held());
}

// A keyframe bound to another project than the parameter's, or to none, is refused before any
// change, held or not: that project's edits of it would change this parameter unseen.
TEST_F(ParameterEdits, RefusesAKeyFrameOfAnotherProject) {
  auto const elsewhere = std::make_shared<testing::FakeProject>();
  auto const theirs = std::make_shared<LeftParameter<int>>(elsewhere, "level", nullptr);
  theirs->setKeyFrame(30, 5, 0);
  // The three candidates are held by the other project's parameter, bound to that project but held
  // by none, and bound to no project. The shared message shows that the project is what gets them
  // refused in each case.
  std::shared_ptr<KeyFrame<int>> const candidates[] = {
      theirs->keyFrameAtTime(30),
      std::make_shared<KeyFrame<int>>(elsewhere, RationalTime(30), 5, RationalTime(0)),
      std::make_shared<KeyFrame<int>>(std::weak_ptr<ThreadSafe const>(), RationalTime(30), 5,
                                      RationalTime(0))};
  State const before = stateOf(*parameter);
  for (auto const& keyFrame : candidates) {
    for (auto const& store : std::initializer_list<std::function<void()>>{
             [&] { parameter->setKeyFrame(keyFrame); },
             [&] { parameter->replaceKeyFrame(20, keyFrame); }}) {
      EXPECT_EQ(testing::exactRefusal<OrvantaException>(store),
                "keyframe doesn't belong to project");
      EXPECT_EQ(stateOf(*parameter), before);
      // Replacing at 20 would write that time into the keyframe, so a time still at 30 shows the
      // refusal came before the candidate was touched.
      EXPECT_EQ(keyFrame->time(), RationalTime(30));
    }
  }
  EXPECT_EQ(counter.count(), 0);
}

TEST_F(ParameterImplTest, AKeyFrameHandedOutIsTheOneStoredFromThenOn) {
  auto const parameter = std::make_shared<LeftParameter<double>>(project, "level", nullptr);
  parameter->setKeyFrame(0, 1.5, 0);
  parameter->setKeyFrame(10, 2.5, 0);
  auto const handedOut = parameter->keyFrameAtTime(10);
  // The const and the non-const lookup must agree on the object, otherwise a reader and an editor
  // would be looking at different keyframes.
  EXPECT_EQ(std::as_const(*parameter).keyFrameAtTime(10), handedOut);

  EXPECT_EQ(parameter->setKeyFrameValue(10, 3.5), 2.5);
  EXPECT_EQ(handedOut->value(), 3.5);
  // Changes flow both ways: the parameter's edit was visible through the pointer, and a value set
  // through the pointer is what the parameter now evaluates to.
  handedOut->setValue(4.5);
  EXPECT_EQ(parameter->valueAtTime(10), 4.5);
  EXPECT_EQ(parameter->setKeyFrameLeadInLength(10, 2), RationalTime(0));
  EXPECT_EQ(handedOut->leadInLength(), RationalTime(2));
  // The new lead-in of 2 covers 8 to 10, so 9 now counts as within the keyframe.
  EXPECT_TRUE(parameter->isWithinKeyFrame(9));
  EXPECT_EQ(parameter->removeKeyFrame(10), handedOut);

  // A keyframe never asked for comes out with its time, value and lead-in.
  parameter->setKeyFrameLeadInLength(0, 0);
  // No lookup is made for this keyframe before it is removed, so the object returned must be
  // complete without one, including its tie to the project.
  parameter->setKeyFrame(5, -1.25, RationalTime(1, 2));
  auto const removed = parameter->removeKeyFrame(5);
  EXPECT_EQ(removed->time(), RationalTime(5));
  EXPECT_EQ(removed->value(), -1.25);
  EXPECT_EQ(removed->leadInLength(), RationalTime(1, 2));
  EXPECT_EQ(removed->projectMutex().lock(), project);
  EXPECT_FALSE(parameter->hasKeyFrameAtTime(5));
}

// The keyframe being moved is left out when its new place is checked. Otherwise the move from 10
// to 7 would be refused by its own lead-in. A move also keeps the object and updates its time,
// unlike a shift.
TEST_F(ParameterEdits, AMovedKeyFrameIsNotItsOwnNeighbour) {
  auto const moving = parameter->keyFrameAtTime(10);
  parameter->moveKeyFrame(10, 7);  // 7 lies in its own old lead-in (6, 10)
  EXPECT_EQ(parameter->keyFrameAtTime(7), moving);
  EXPECT_EQ(moving->time(), RationalTime(7));
  parameter->moveKeyFrame(7, 4);   // its lead-in ends on the keyframe at 0
  parameter->moveKeyFrame(0, 15);  // past both neighbours
  EXPECT_EQ(*parameter->keyFrameTimes(), (std::vector<RationalTime>{4, 15, 20}));
  EXPECT_EQ(parameter->valueAtTime(15), 1);
}

// A shift stores new keyframe objects at the new times. The value is carried over, but the lead-in
// of 4 becomes 0. The old objects are released with their old times, so a pointer taken before the
// shift no longer leads to a stored keyframe.
TEST_F(ParameterEdits, ShiftingRenewsEveryKeyFrameInOneEdit) {
  auto const old = parameter->keyFrameAtTime(10);
  parameter->shiftKeyFrames(RationalTime(-5, 2));
  EXPECT_EQ(
      *parameter->keyFrameTimes(),
      (std::vector<RationalTime>{RationalTime(-5, 2), RationalTime(15, 2), RationalTime(35, 2)}));
  auto const shifted = parameter->keyFrameAtTime(RationalTime(15, 2));
  EXPECT_NE(shifted, old);
  EXPECT_EQ(shifted->value(), 2);
  EXPECT_EQ(shifted->leadInLength(), RationalTime(0));
  EXPECT_EQ(old->time(), RationalTime(10));
  EXPECT_FALSE(old->held());
  EXPECT_TRUE(shifted->held());
  EXPECT_EQ(counter.count(), 1);
}

TEST_F(ParameterImplTest, AShiftRefusedMidwayPutsTheKeyFramesBack) {
  auto const parameter = std::make_shared<ProbeParameter>(project);
  parameter->setKeyFrame(0, 1, 0);
  parameter->setKeyFrame(10, 2, 4);
  parameter->setKeyFrame(20, 3, 0);
  // Shifting by 5 sends the keyframes to 5, 15 and 25. Only the last reaches the limit, so the
  // shift fails when part of it could already have been carried out.
  parameter->refuseFrom = 25;
  testing::UpdateCounter counter;
  parameter->attach(&counter);
  State const before = stateOf(*parameter);

  EXPECT_TRUE(refusedAt([&] { parameter->shiftKeyFrames(5); }, 25));
  // The comparison includes addresses and lead-ins, so the original objects must be back, not
  // copies, and the lead-in of 4 must have survived.
  EXPECT_EQ(stateOf(*parameter), before);
  // Following these addresses relies on the parameter having its original keyframes again, since
  // the recorded state does not keep them alive. Each one must also be marked as held again, or
  // another parameter could take it.
  for (auto const& [time, value, leadIn, keyFrame] : before) {
    EXPECT_TRUE(keyFrame->held()) << time;
  }
  EXPECT_EQ(counter.count(), 0);
  parameter->detach(&counter);
}

TEST_F(ParameterImplTest, ShiftingNoKeyFramesIsAnEdit) {
  auto const parameter = makeParameter();
  testing::UpdateCounter counter;
  parameter->attach(&counter);
  // There is nothing to move, yet observers are told once, just as for a shift that moves
  // keyframes.
  parameter->shiftKeyFrames(5);
  EXPECT_EQ(parameter->numKeyFrames(), 0);
  EXPECT_EQ(counter.count(), 1);
  parameter->detach(&counter);
}

TEST_F(ParameterImplTest, EditsInACollectionAreCollected) {
  auto const parameter = makeParameter();
  testing::UpdateCounter counter;
  parameter->attach(&counter);
  {
    // While the collection is in scope its three edits report nothing. Closing the block sends one
    // update for all of them, so the count goes from 0 to 1 and not to 3.
    UpdateCollector::Collection collection;
    parameter->setKeyFrame(0, 1, 0);
    parameter->setKeyFrame(5, 2, 0);
    parameter->setKeyFrameValue(5, 3);
    EXPECT_EQ(counter.count(), 0);
  }
  EXPECT_EQ(counter.count(), 1);
  parameter->detach(&counter);
}

// Step values 1 at 0 and 5 at 10.
class ValueAtTime : public ParameterImplTest {
 protected:
  // The later keyframe has a lead-in of 2 and the earlier one 0, so the recorded call shows which
  // of them supplied it. The scalable is not owned and must outlive the probe.
  std::shared_ptr<ProbeParameter> makeProbe(Scalable const* scalable = nullptr) {
    auto probe = std::make_shared<ProbeParameter>(project, scalable);
    probe->setKeyFrame(0, 1, 0);
    probe->setKeyFrame(10, 5, 2);
    return probe;
  }
};

TEST_F(ValueAtTime, OutsideAndOnTheKeyFramesTheirOwnValuesHold) {
  auto const parameter = makeParameter();
  parameter->setKeyFrame(0, 1, 0);
  parameter->setKeyFrame(10, 5, 0);
  struct Case {
    RationalTime time;
    int value;
  };
  // A step holds the earlier value right up to the next keyframe, so 99/10 still gives 1 and 10
  // gives 5. Before the first and after the last keyframe the nearest value holds.
  for (Case const c : {Case{-3, 1}, Case{0, 1}, Case{4, 1}, Case{RationalTime(99, 10), 1},
                       Case{10, 5}, Case{25, 5}}) {
    EXPECT_EQ(parameter->valueAtTime(c.time), c.value) << c.time;
  }
}

TEST_F(ValueAtTime, BetweenKeyFramesTheInterpolaterBlendsTheNeighbours) {
  auto const probe = makeProbe();
  EXPECT_EQ(probe->valueAtTime(RationalTime(5, 2)), 99);
  ASSERT_EQ(probe->interpolater->calls.size(), 1u);
  // The interpolater receives both neighbours' values and times, the time asked for as the double
  // 2.5, and the lead-in of the later keyframe.
  EXPECT_EQ(probe->interpolater->calls[0],
            std::make_tuple(1, 5, RationalTime(0), RationalTime(10), 2.5, RationalTime(2)));
}

TEST_F(ValueAtTime, EqualNeighboursAreNotBlended) {
  auto const probe = makeProbe();
  // The keyframes at 10 and 20 now both hold 5, so the value at 15 is returned without asking the
  // interpolater. An answer of 99 would mean it had been asked.
  probe->setKeyFrame(20, 5, 0);
  EXPECT_EQ(probe->valueAtTime(15), 5);
  EXPECT_TRUE(probe->interpolater->calls.empty());
}

TEST_F(ValueAtTime, TheLaterKeyFramesOwnInterpolaterComesFirst) {
  auto const probe = makeProbe();
  auto const own = std::make_shared<RecordingInterpolater>();
  // An interval is governed by the keyframe that ends it, so one set on the keyframe at 10 decides
  // the blend at time 3. The parameter's own interpolater is then not consulted.
  probe->keyFrameAtTime(10)->setInterpolater(own);
  EXPECT_EQ(probe->valueAtTime(3), 99);
  EXPECT_EQ(own->calls.size(), 1u);
  EXPECT_TRUE(probe->interpolater->calls.empty());
}

TEST_F(ValueAtTime, WithinOneScaledUnitOfTheNextKeyFrameItsValueHolds) {
  // Declared before the parameter, which is given only a raw pointer to it, so that it is
  // destroyed later.
  FixedScalar const thirty(SafeRational(30));
  auto const parameter = std::make_shared<LeftParameter<int>>(project, "level", &thirty);
  parameter->setKeyFrame(0, 1, 0);
  parameter->setKeyFrame(10, 5, 0);
  EXPECT_EQ(parameter->valueAtTime(RationalTime(599, 60)), 5);  // (1/60) * 30 < 1
  EXPECT_EQ(parameter->valueAtTime(RationalTime(299, 30)), 1);  // (1/30) * 30 == 1
  EXPECT_EQ(parameter->valueAtTime(9), 1);

  // Without a scalable there is no unit to measure the distance in, so the same 599/60 falls back
  // to the earlier keyframe's value.
  parameter->setScalable(nullptr);
  EXPECT_EQ(parameter->valueAtTime(RationalTime(599, 60)), 1);
}

TEST_F(ValueAtTime, ASingleKeyFrameHoldsEverywhere) {
  FixedScalar const thirty(SafeRational(30));
  auto const parameter = std::make_shared<LeftParameter<int>>(project, "level", &thirty);
  parameter->setKeyFrame(4, 7, 0);
  // The three times lie far before the keyframe, on it, and 1/60 before it, which is within one
  // scaled unit. With no second keyframe to blend with, all give 7.
  for (RationalTime time : {RationalTime(-50), RationalTime(4), RationalTime(239, 60)}) {
    EXPECT_EQ(parameter->valueAtTime(time), 7) << time;
  }
}

TEST_F(ValueAtTime, TimesDifferOnlyAcrossAChangingKeyFrame) {
  auto const parameter = makeParameter();
  parameter->setKeyFrame(0, 1, 0);
  parameter->setKeyFrame(10, 5, 0);
  // Both 2 and 8 lie on the step that starts at 0. The pair 8 and 10 straddles the change from 1
  // to 5.
  EXPECT_FALSE(parameter->timesDiffer(2, 8));
  EXPECT_TRUE(parameter->timesDiffer(8, 10));
}

TEST_F(ParameterImplTest, QueriesOfAParameterWhoseProjectIsGoneThrow) {
  auto const parameter = makeParameter();
  parameter->setKeyFrame(0, 1, 0);
  // Drops the last owner, so the parameter's weak pointer expires. A keyframe was stored first so
  // that the queries cannot fail merely for want of one.
  project.reset();
  using Dangling = DanglingWeakPtrException<ThreadSafe const>;
  EXPECT_THROW(parameter->numKeyFrames(), Dangling);
  EXPECT_THROW(parameter->keyFrameTimes(), Dangling);
  EXPECT_THROW(parameter->valueAtTime(0), Dangling);
  EXPECT_THROW(parameter->nextKeyFrameTime(0), Dangling);
  EXPECT_THROW(parameter->begin(), Dangling);
}

// The counts of keyframes are read under the project's read lock, like every other query.
TEST(ParameterImplLocking, CountingKeyFramesWaitsForAWriter) {
  auto const project = std::make_shared<testing::FakeProject>();
  auto const parameter = std::make_shared<LeftParameter<int>>(project, "level", nullptr);
  ReadWriteMutex& mutex = *project->mutex();
  // The value -1 cannot be a count, so it would show that the reader never stored a result.
  std::int32_t counted = -1;
  testing::Signal counting;
  // Declared outside the block so that it can be joined after the write lock is released. Joining
  // inside would deadlock, as the reader waits for that very lock.
  std::thread reader;
  {
    ReadWriteMutex::ScopedWriteLock write(mutex);
    parameter->setKeyFrame(0, 1, 0);
    reader = std::thread([&] {
      counting.set();
      counted = parameter->numKeyFrames();
    });
    EXPECT_TRUE(counting.wait());
    // The signal only says that the reader thread is running, not that it has reached the lock.
    // Polling for one waiting reader makes sure the count is really blocked before the second
    // keyframe is added.
    EXPECT_TRUE(testing::eventually([&] { return mutex.waitingReaders() == 1; }));
    parameter->setKeyFrame(5, 2, 0);
  }
  reader.join();
  // A count taken without waiting could have seen just the first keyframe. Seeing 2 proves it was
  // read after the writer had finished.
  EXPECT_EQ(counted, 2);
}

TEST(ParameterImplReporting, AnEditFailingForMemoryChangesNothingAndOneThatSucceedsIsHeard) {
  // Every allocation of the edit in turn runs out: the edit either throws having changed
  // nothing, or keeps its keyframe and its observer hears of it, however the report goes out.
  struct Case {
    std::string name;
    // Runs the edit it is given inside the scope that decides how the update goes out. Closing
    // that scope after the edit is what delivers a collected or delayed update.
    std::function<void(std::function<void()> const&)> around;
  };
  std::vector<Case> const cases = {
      {"at once", [](auto const& edit) { edit(); }},
      {"collected",
       [](auto const& edit) {
         UpdateCollector::Collection batch;
         edit();
       }},
      {"delayed",
       [](auto const& edit) {
         NotifyDelay delay;
         edit();
       }},
  };
  auto const project = std::make_shared<testing::FakeProject>();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // The allowance grows by one each round, which moves the failure from the first allocation of
    // the edit to the last. Each round builds its own parameter, so an earlier outcome cannot
    // affect it.
    for (int allowed = 0;; ++allowed) {
      auto const parameter = std::make_shared<LeftParameter<int>>(project, "level", nullptr);
      parameter->setKeyFrame(RationalTime(0), 1, RationalTime(0));
      testing::UpdateCounter counter;
      parameter->attach(&counter);
      bool edited = false;
      int refused = 0;
      c.around([&] {
        // Lives only inside the edit, so the setup before it and the closing of the surrounding
        // collection or delay are not restricted.
        testing::FailingAllocations const failing(allowed);
        try {
          parameter->setKeyFrame(RationalTime(5), 2, RationalTime(0));
          edited = true;
        } catch (std::bad_alloc const&) {
          // refused for want of memory
        }
        // Read before the guard goes out of scope and kept outside, because the loop needs it to
        // decide whether to stop.
        refused = failing.refused();
      });
      EXPECT_EQ(parameter->hasKeyFrameAtTime(RationalTime(5)), edited) << allowed;
      // Checked once the surrounding scope has closed, so a collected or delayed update has had
      // its chance to arrive. A kept keyframe must give exactly one update and a refused edit
      // none.
      EXPECT_EQ(counter.count(), edited ? 1 : 0) << allowed;
      parameter->detach(&counter);
      // No refusal means the allowance covered the whole edit, so a larger one would test nothing
      // new. Success alone is not enough to stop, since an edit may succeed despite a refused
      // allocation.
      if (refused == 0) {
        break;
      }
    }
  }
}

}  // namespace
}  // namespace Orvanta
