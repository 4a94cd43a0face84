/*
 * Checks how a walk over a parameter's keyframes behaves, first on one thread and then against a
 * competing writer. The fixture gives each test a fresh integer parameter with keyframes at 0, 5
 * and 10, which the tests walk, dereference and compare with others. The locking test builds its
 * own project, because it needs exact control over when each iterator dies and when the writer
 * thread starts.
 */
#include "orvanta/parameters/ParameterIterator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/project/FakeProject.h"
#include "support/threads/Signal.h"

namespace Orvanta {
namespace {

using Entry = std::pair<RationalTime, int>;

class ParameterIteratorTest : public ::testing::Test {
 protected:
  ParameterIteratorTest() {
    parameter->setKeyFrame(0, 1, 0);
    parameter->setKeyFrame(5, 2, 0);
    parameter->setKeyFrame(10, 3, 0);
  }

  // Must stay above `parameter`: members are initialised in declaration order, and the parameter
  // is built from this project.
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
  std::shared_ptr<LeftParameter<int>> parameter =
      std::make_shared<LeftParameter<int>>(project, "level", nullptr);
};

TEST_F(ParameterIteratorTest, WalksTheKeyFramesInTimeOrderToTheEnd) {
  std::vector<Entry> walked;
  auto walk = parameter->begin();
  for (auto const end = parameter->end(); walk != end; ++walk) {
    walked.push_back(*walk);
  }
  EXPECT_EQ(walked, (std::vector<Entry>{{0, 1}, {5, 2}, {10, 3}}));
  // A finished walk still answers for its time: the largest whole time that fits, not the last
  // keyframe's 10.
  EXPECT_EQ(walk.time(), RationalTime(std::numeric_limits<std::int64_t>::max(), 1));

  std::vector<Entry> ranged;
  for (auto const& entry : std::as_const(*parameter)) {
    ranged.push_back(entry);
  }
  EXPECT_EQ(ranged, walked);
}

TEST_F(ParameterIteratorTest, EveryDereferenceMakesANewEntry) {
  auto const walk = parameter->begin();
  // Both references stay bound at once, so equal addresses would reveal a buffer reused between
  // dereferences.
  Entry const& first = *walk;
  Entry const& second = *walk;
  EXPECT_NE(&first, &second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(walk->second, 1);
  EXPECT_EQ(first, (Entry{0, 1}));  // still valid
}

TEST_F(ParameterIteratorTest, IteratorsOfDifferentParametersDiffer) {
  auto const other = std::make_shared<LeftParameter<int>>(project, "other", nullptr);
  other->setKeyFrame(0, 1, 0);
  // Both walks stand on an equal entry, (0, 1), so the difference must come from the parameter
  // itself.
  EXPECT_NE(parameter->begin(), other->begin());
  EXPECT_EQ(parameter->begin(), parameter->begin());
}

TEST_F(ParameterIteratorTest, AnEmptyParameterEndsAtOnceAndHasNoValue) {
  auto const empty = std::make_shared<LeftParameter<int>>(project, "empty", nullptr);
  auto const begin = empty->begin();
  EXPECT_EQ(begin, empty->end());
  EXPECT_TRUE(testing::refusedAt([&] { *begin; }, 0));
}

// While an iterator, or a copy of it, lives, another thread's writer waits.
TEST(ParameterIteratorLocking, AWriterWaitsForTheLastCopyOfAnIterator) {
  auto const project = std::make_shared<testing::FakeProject>();
  auto const parameter = std::make_shared<LeftParameter<int>>(project, "level", nullptr);
  parameter->setKeyFrame(0, 1, 0);
  ReadWriteMutex& mutex = *project->mutex();

  // Heap allocation lets each iterator be destroyed at a chosen moment through reset().
  auto walk = std::make_unique<ParameterIterator<int>>(parameter->begin());
  auto copy = std::make_unique<ParameterIterator<int>>(*walk);
  std::atomic<bool> wrote = false;
  testing::Signal starting;
  std::thread writer([&] {
    starting.set();
    ReadWriteMutex::ScopedWriteLock write(mutex);
    parameter->setKeyFrame(5, 2, 0);
    wrote = true;
  });
  EXPECT_TRUE(starting.wait());
  // Without this wait the checks below could pass merely because the writer had not yet asked for
  // the lock.
  EXPECT_TRUE(testing::eventually([&] { return mutex.waitingWriters() == 1; }));
  walk.reset();
  EXPECT_EQ(mutex.waitingWriters(), 1);
  EXPECT_FALSE(wrote);
  // Has to come before join(): the writer waits for this last copy, so joining first would never
  // return.
  copy.reset();
  writer.join();
  EXPECT_TRUE(wrote);
  EXPECT_EQ(parameter->numKeyFrames(), 2);
}

}  // namespace
}  // namespace Orvanta
