#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ScheduledAtomic.h"
#include "Scheduler.h"
#include "support/threads/FinishesWithin.h"

// The scheduler's own threads: a thread played by one system thread in every run, and one with a
// system thread of its own in each run, give the same exploration, each run starting as new.
namespace Orvanta::testing {
namespace {

class Unwatched : public Scheduler::Watcher {
 public:
  void stepped(int /*thread*/, Step const& /*step*/, std::uint64_t /*before*/,
               std::uint64_t /*after*/) override {}
  std::string broken() override { return {}; }
  std::string nameOf(void const* /*object*/) override { return {}; }
  std::string nameOfValue(void const* /*object*/, std::uint64_t /*value*/) override { return {}; }
  bool ownWord(void const* /*word*/) override { return false; }
  std::uint64_t references() override { return 0; }
};

// Of the system thread that runs X: the bodies it has run, kept from run to run, and whether it
// starts a body as a new thread would (X's body clears it, X's ending sets it again).
thread_local int tBodies = 0;
thread_local bool tFresh = true;

struct Case {
  char const* name;
  bool ownThread;
  // The bodies that the system thread of X's last run has run.
  int bodiesOnXsSystemThread;
};

// Every schedule within two deviations of the scene below: X's store visible at its end, before
// or after Y's load, or made visible early. A first run settles the process.
constexpr int kSchedules = 3;

class SchedulerThreads : public ::testing::TestWithParam<Case> {};

// X stores to a word, held in its store buffer until its end or a deviation makes it visible;
// Y loads the word.
TEST_P(SchedulerThreads, ExploreAsThreadsOfTheirOwn) {
  Case const c = GetParam();
  bool const explored = finishesWithin(std::chrono::seconds(60), [&c] {
    ScheduledAtomic<int> word;
    bool freshEveryRun = true;
    int bodies = 0;
    std::set<int> seen;
    std::set<int> atTheEnd;
    std::vector<Scheduler::ThreadSpec> const threads{
        {"X",
         [&] {
           freshEveryRun = freshEveryRun && tFresh;
           tFresh = false;
           bodies = ++tBodies;
           word.store(1, std::memory_order_release);
         },
         -1, c.ownThread, [] { tFresh = true; }},
        {"Y", [&] { seen.insert(word.load()); }, -1, c.ownThread, {}},
    };
    Unwatched watcher;
    Scheduler::Figures const figures = Scheduler::instance().explore(
        threads, {.bound = 2}, watcher, [&] { word.store(0); },
        [&] { atTheEnd.insert(word.load()); });
    EXPECT_EQ(figures.schedules, kSchedules);
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    EXPECT_EQ(atTheEnd, std::set<int>{1});
    EXPECT_TRUE(freshEveryRun);
    EXPECT_EQ(bodies, c.bodiesOnXsSystemThread);
  });
  EXPECT_TRUE(explored);
}

INSTANTIATE_TEST_SUITE_P(Threads, SchedulerThreads,
                         ::testing::Values(Case{"PlayedInEveryRun", false, kSchedules + 1},
                                           Case{"OwnInEachRun", true, 1}),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvanta::testing
