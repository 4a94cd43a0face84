#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ScheduledAtomic.h"
#include "engine/Scheduler.h"
#include "engine/Watcher.h"
#include "support/threads/FinishesWithin.h"

// The scheduler's own threads: a thread played by one system thread in every run, and one with a
// system thread of its own in each run, give the same exploration, each run starting as new.
namespace Orvanta::testing {
namespace {

class Unwatched : public Watcher {
 public:
  void stepped(int /*thread*/, Step const& /*step*/, std::uint64_t /*before*/,
               std::uint64_t /*after*/) override {}
  std::string broken() override { return {}; }
  std::string nameOf(void const* /*object*/) override { return {}; }
  std::string nameOfValue(void const* /*object*/, std::uint64_t /*value*/) override { return {}; }
  bool ownWord(void const* /*word*/) override { return false; }
  bool holdsSerials(void const* /*word*/) override { return false; }
  std::uint64_t references() override { return 0; }
};

// Of the system thread that runs X: the bodies it has run, kept from run to run, and whether it
// starts a body as a new thread would (X's body clears it, X's ending sets it again).
thread_local int tBodies = 0;
thread_local bool tFresh = true;

// What an exploration of the scene below saw.
struct Explored {
  long long schedules = 0;
  std::set<int> seen;      // by Y's load
  std::set<int> atTheEnd;  // the word after each run
  bool freshEveryRun = true;
  int bodies = 0;  // the bodies that the system thread of X's last run has run

  bool operator==(Explored const&) const = default;
};

// X stores to a word, held in its store buffer until its end or a deviation makes it visible;
// Y loads the word. X and Y are played by system threads of their own in each run, or by one
// each in every run.
Explored explore(bool ownThreads) {
  ScheduledAtomic<int> word;
  Explored explored;
  std::vector<Scheduler::ThreadPlan> const threads{
      {"X",
       [&] {
         explored.freshEveryRun = explored.freshEveryRun && tFresh;
         tFresh = false;
         explored.bodies = ++tBodies;
         word.store(1, std::memory_order_release);
       },
       -1, ownThreads, [] { tFresh = true; }},
      {"Y", [&] { explored.seen.insert(word.load()); }, -1, ownThreads, {}},
  };
  Unwatched watcher;
  explored.schedules = Scheduler::instance()
                           .explore(
                               threads, {.bound = 2}, watcher, [&] { word.store(0); },
                               [&] { explored.atTheEnd.insert(word.load()); })
                           .schedules;
  return explored;
}

TEST(SchedulerThreads, ThreadsPlayedInEveryRunExploreAsThreadsOfTheirOwn) {
  EXPECT_TRUE(finishesWithin(std::chrono::seconds(60), [] {
    Explored const own = explore(true);
    EXPECT_EQ(own.seen, (std::set<int>{0, 1}));
    EXPECT_EQ(own.atTheEnd, std::set<int>{1});
    EXPECT_TRUE(own.freshEveryRun);
    EXPECT_EQ(own.bodies, 1);
    Explored played = explore(false);
    // The system thread that plays X ran every run's body, and the settling run's.
    EXPECT_EQ(played.bodies, own.schedules + 1);
    played.bodies = own.bodies;
    EXPECT_EQ(played, own);
  }));
}

}  // namespace
}  // namespace Orvanta::testing
