/*
 * Checks the set of observer addresses against a standard ordered set, and checks when it may
 * allocate. A set keeps some entries inline and the rest in a table, which it can borrow from a
 * subject instead of making its own. The borrowing tests follow that table as it is taken, given
 * back empty, or handed over when its subject dies.
 */
#include "orvanta/model/detail/ObserverSet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "support/commands/FailingAllocations.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta::detail {
namespace {

using testing::FailingAllocations;
using testing::UpdateCounter;

std::vector<std::unique_ptr<UpdateCounter>> makeObservers(int count) {
  std::vector<std::unique_ptr<UpdateCounter>> observers;
  for (int i = 0; i < count; ++i) {
    observers.push_back(std::make_unique<UpdateCounter>());
  }
  return observers;
}

TEST(ObserverSet, AgreesWithAnOrderedSetThroughInsertsAndErases) {
  auto const observers = makeObservers(300);
  ObserverSet set;
  std::set<Observer const*> expected;
  // The fixed seed makes every run take the same steps.
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> pick(0, observers.size() - 1);
  for (int step = 0; step < 20000; ++step) {
    Observer const* const observer = observers[pick(random)].get();
    if (expected.count(observer) != 0) {
      set.erase(observer);
      expected.erase(observer);
    } else {
      set.insert(observer);
      expected.insert(observer);
    }
    // Comparing all 300 observers costs too much for each step, so it is done at steps 0, 500, up
    // to 19500, which is 40 times.
    if (step % 500 == 0) {
      for (auto const& each : observers) {
        ASSERT_EQ(set.contains(each.get()), expected.count(each.get()) != 0) << "step " << step;
      }
    }
  }
  EXPECT_EQ(set.size(), expected.size());
}

TEST(ObserverSet, InsertsIntoReservedRoomWithoutAllocating) {
  auto const observers = makeObservers(100);
  ObserverSet set;
  // Reserved before allocations are refused; the inserts below must live off this room.
  set.reserve(observers.size());
  FailingAllocations const failing(0);
  for (auto const& observer : observers) {
    set.insert(observer.get());
  }
  EXPECT_EQ(failing.refused(), 0);
  EXPECT_EQ(set.size(), observers.size());
}

TEST(ObserverSet, BorrowsASubjectsTableWhichOutlivesASubjectDyingMeanwhile) {
  auto const observers = makeObservers(60);
  // The table needs room just for what does not fit inline.
  auto spare = std::make_unique<ObserverTable>(observers.size() - ObserverSet::kInlineCapacity);
  ObserverTable* const table = spare.get();
  {
    ObserverSet first(table);
    FailingAllocations const failing(0);
    first.reserve(observers.size());
    for (auto const& observer : observers) {
      first.insert(observer.get());
    }
    EXPECT_EQ(failing.refused(), 0);
    ObserverSet const nested(table);  // the table is taken: this one has none
    EXPECT_FALSE(nested.contains(observers.back().get()));
  }
  EXPECT_EQ(table->size(), 0U);  // given back empty
  {
    ObserverSet set(table);
    set.reserve(observers.size());
    for (auto const& observer : observers) {
      set.insert(observer.get());
    }
    // The set now owns the table, so `table` must not be used once this block ends.
    ObserverSet::abandon(std::move(spare));  // its subject dies: the set frees the table
    EXPECT_TRUE(set.contains(observers.back().get()));
  }
}

}  // namespace
}  // namespace Orvanta::detail
