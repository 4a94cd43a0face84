#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "InChild.h"
#include "Litmus.h"
#include "ScheduledLock.h"
#include "engine/CodePlace.h"
#include "engine/Scheduler.h"

// The scheduler's memory and its exploration, tried on litmus tests of its own primitives: each
// reaches exactly the outcomes x86 allows, with the reduction and without it, and the faults of
// small scenes are found and printed so that their schedule runs again from its key.
namespace Orvanta::testing {
namespace {

using Outcomes = std::set<std::string>;

// How long a test's child process may run: each takes well under a second, even sanitized; one
// still running after a minute never ends (a thread that never takes its next step).
constexpr std::chrono::seconds kLitmusChildLimit{60};

constexpr auto kRelease = std::memory_order_release;
constexpr auto kAcquire = std::memory_order_acquire;

// ---- The litmus tests, each made anew for an exploration.

enum class Ordering { kNone, kProcessFence, kOrderedStores, kReadModifyWrites };

std::unique_ptr<Litmus> storeBuffering(Ordering ordering) {
  auto test = std::make_unique<Litmus>("store buffering", std::vector<std::string>{"x", "y", "z"});
  Litmus& t = *test;
  auto const store = [&t, ordering](char const* word) {
    if (ordering == Ordering::kOrderedStores) {
      t.word(word).store(1);
    } else {
      t.word(word).store(1, kRelease);
    }
    if (ordering == Ordering::kReadModifyWrites) {
      t.word("z").fetch_add(1);
    }
  };
  t.thread("T0", [&t, store, ordering] {
    store("x");
    if (ordering == Ordering::kProcessFence) {
      Scheduler::instance().processFence(CodePlace());
    }
    t.read("a", t.word("y").load(kAcquire));
  });
  t.thread("T1", [&t, store] {
    store("y");
    t.read("b", t.word("x").load(kAcquire));
  });
  return test;
}

std::unique_ptr<Litmus> messagePassing() {
  auto test = std::make_unique<Litmus>("message passing", std::vector<std::string>{"x", "y"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    t.word("x").store(1, kRelease);
    t.word("y").store(1, kRelease);
  });
  t.thread("T1", [&t] {
    t.read("a", t.word("y").load(kAcquire));
    t.read("b", t.word("x").load(kAcquire));
  });
  return test;
}

std::unique_ptr<Litmus> loadBuffering() {
  auto test = std::make_unique<Litmus>("load buffering", std::vector<std::string>{"x", "y"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    t.read("a", t.word("x").load(kAcquire));
    t.word("y").store(1, kRelease);
  });
  t.thread("T1", [&t] {
    t.read("b", t.word("y").load(kAcquire));
    t.word("x").store(1, kRelease);
  });
  return test;
}

std::unique_ptr<Litmus> coherenceOfReads() {
  auto test = std::make_unique<Litmus>("coherence of reads", std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    t.word("x").store(1, kRelease);
    t.word("x").store(2, kRelease);
  });
  t.thread("T1", [&t] {
    t.read("a", t.word("x").load(kAcquire));
    t.read("b", t.word("x").load(kAcquire));
  });
  return test;
}

std::unique_ptr<Litmus> storeForwarding() {
  auto test = std::make_unique<Litmus>("store forwarding", std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    t.word("x").store(1, kRelease);
    t.word("x").store(2, kRelease);
    t.read("a", t.word("x").load(kAcquire));
  });
  t.thread("T1", [&t] { t.read("b", t.word("x").load(kAcquire)); });
  return test;
}

std::unique_ptr<Litmus> twoPlusTwoWrites() {
  auto test = std::make_unique<Litmus>("2+2W", std::vector<std::string>{"x", "y"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    t.word("x").store(1, kRelease);
    t.word("y").store(2, kRelease);
  });
  t.thread("T1", [&t] {
    t.word("y").store(1, kRelease);
    t.word("x").store(2, kRelease);
  });
  return test;
}

std::unique_ptr<Litmus> independentReadsOfIndependentWrites() {
  auto test = std::make_unique<Litmus>("IRIW", std::vector<std::string>{"x", "y"});
  Litmus& t = *test;
  t.thread("T0", [&t] { t.word("x").store(1, kRelease); });
  t.thread("T1", [&t] { t.word("y").store(1, kRelease); });
  t.thread("T2", [&t] {
    t.read("a", t.word("x").load(kAcquire));
    t.read("b", t.word("y").load(kAcquire));
  });
  t.thread("T3", [&t] {
    t.read("c", t.word("y").load(kAcquire));
    t.read("d", t.word("x").load(kAcquire));
  });
  return test;
}

std::unique_ptr<Litmus> threeThreadsRacingFromTheStart() {
  auto test = std::make_unique<Litmus>("three threads racing", std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T0", [&t] { t.read("a", t.word("x").load(kAcquire)); });
  t.thread("T1", [&t] { t.word("x").store(1); });
  t.thread("T2", [&t] { t.word("x").store(2); });
  return test;
}

// Every outcome of four registers but those `forbidden`, with the words' final values.
Outcomes allOfFourBut(std::string const& forbidden, std::string const& words) {
  Outcomes outcomes;
  for (int bits = 0; bits < 16; ++bits) {
    std::string const outcome =
        "a=" + std::to_string(bits >> 3 & 1) + " b=" + std::to_string(bits >> 2 & 1) +
        " c=" + std::to_string(bits >> 1 & 1) + " d=" + std::to_string(bits & 1) + " " + words;
    if (outcome != forbidden) {
      outcomes.insert(outcome);
    }
  }
  return outcomes;
}

struct LitmusCase {
  char const* name;
  std::function<std::unique_ptr<Litmus>()> make;
  int bound;  // the least that reaches every outcome x86 allows
  Outcomes outcomes;
};

std::vector<LitmusCase> const& litmusCases() {
  static std::vector<LitmusCase> const cases{
      {"store buffering: both read 0, as stores wait in their buffers",
       [] { return storeBuffering(Ordering::kNone); },
       2,
       {"a=0 b=0 x=1 y=1 z=0", "a=0 b=1 x=1 y=1 z=0", "a=1 b=0 x=1 y=1 z=0",
        "a=1 b=1 x=1 y=1 z=0"}},
      {"store buffering with the process's fence on one side",
       [] { return storeBuffering(Ordering::kProcessFence); },
       1,
       {"a=0 b=1 x=1 y=1 z=0", "a=1 b=0 x=1 y=1 z=0", "a=1 b=1 x=1 y=1 z=0"}},
      {"store buffering with sequentially consistent stores",
       [] { return storeBuffering(Ordering::kOrderedStores); },
       1,
       {"a=0 b=1 x=1 y=1 z=0", "a=1 b=0 x=1 y=1 z=0", "a=1 b=1 x=1 y=1 z=0"}},
      {"store buffering with a read-modify-write after each store",
       [] { return storeBuffering(Ordering::kReadModifyWrites); },
       1,
       {"a=0 b=1 x=1 y=1 z=2", "a=1 b=0 x=1 y=1 z=2", "a=1 b=1 x=1 y=1 z=2"}},
      {"message passing: the flag seen, the message is too",
       messagePassing,
       1,
       {"a=0 b=0 x=1 y=1", "a=0 b=1 x=1 y=1", "a=1 b=1 x=1 y=1"}},
      {"load buffering: no load sees a later store",
       loadBuffering,
       1,
       {"a=0 b=0 x=1 y=1", "a=0 b=1 x=1 y=1", "a=1 b=0 x=1 y=1"}},
      {"coherence of reads: the first store seen alone, never after the second",
       coherenceOfReads,
       3,
       {"a=0 b=0 x=2", "a=0 b=1 x=2", "a=0 b=2 x=2", "a=1 b=1 x=2", "a=1 b=2 x=2", "a=2 b=2 x=2"}},
      {"store forwarding: a thread reads its latest store while others may see none of it",
       storeForwarding,
       2,
       {"a=2 b=0 x=2", "a=2 b=1 x=2", "a=2 b=2 x=2"}},
      {"2+2W: each thread's stores reach memory in order",
       twoPlusTwoWrites,
       2,
       {"x=1 y=2", "x=2 y=1", "x=2 y=2"}},
      {"three threads whose only steps race from the start",
       threeThreadsRacingFromTheStart,
       0,
       {"a=0 x=1", "a=0 x=2", "a=1 x=1", "a=1 x=2", "a=2 x=1", "a=2 x=2"}},
      {"IRIW: readers agree on the order of independent stores",
       independentReadsOfIndependentWrites, 1, allOfFourBut("a=1 b=0 c=1 d=0 x=1 y=1", "x=1 y=1")},
  };
  return cases;
}

TEST(LitmusOutcomes, EachReachesExactlyWhatX86Allows) {
  for (LitmusCase const& test : litmusCases()) {
    Ended const ended = inChild(kLitmusChildLimit, [&test] {
      EXPECT_EQ(test.make()->explore({.bound = test.bound}).outcomes, test.outcomes);
      // One deviation fewer leaves an outcome out: the cases stay as small as they can.
      if (test.bound > 0) {
        Outcomes const fewer = test.make()->explore({.bound = test.bound - 1}).outcomes;
        EXPECT_LT(fewer.size(), test.outcomes.size());
      }
    });
    EXPECT_TRUE(ended.passed) << test.name << "\n" << ended.output;
  }
}

// The schedules a reduced exploration and a full one ran.
struct Searched {
  long long reduced = 0;
  long long full = 0;
};

// Explores a litmus test with the reduction and without, in a child process: both reach the same
// outcomes and behaviours, the reduced one in no more schedules.
Searched crossChecked(char const* name, std::function<std::unique_ptr<Litmus>()> const& make,
                      Scheduler::Limits limits) {
  Ended const ended = inChild(kLitmusChildLimit, [&make, limits]() mutable {
    Scheduler::Figures const reduced = make()->explore(limits);
    limits.reduction = false;
    Scheduler::Figures const full = make()->explore(limits);
    EXPECT_EQ(reduced.outcomes, full.outcomes);
    EXPECT_EQ(reduced.behaviours, full.behaviours);
    EXPECT_LE(reduced.schedules, full.schedules);
    std::printf("%lld %lld\n", reduced.schedules, full.schedules);
  });
  EXPECT_TRUE(ended.passed) << name << "\n" << ended.output;
  Searched searched;
  std::sscanf(ended.output.c_str(), "%lld %lld", &searched.reduced, &searched.full);
  return searched;
}

TEST(LitmusOutcomes, TheReductionReachesWhatTheFullSearchReaches) {
  Searched all;
  for (LitmusCase const& test : litmusCases()) {
    Searched const searched = crossChecked(test.name, test.make, {.bound = test.bound});
    all.reduced += searched.reduced;
    all.full += searched.full;
  }
  // The full search runs schedules that the reduction leaves out: a cross-check of the reduced
  // search with itself would run as many.
  EXPECT_LT(all.reduced, all.full);
}

// ---- The other primitives the lock may call, and what a mutex and a condition order.

Scheduler& scheduler() {
  return Scheduler::instance();
}

// W1 and W2 wait on the condition once each, without a predicate; N, once both sleep, notifies:
// all of them at once, or one at a time (naming, in `first`, which one the first notification
// woke, and in `oldest`, whether that one waited longest). Every waiter not woken sleeps for ever.
std::unique_ptr<Litmus> twoWaitersWoken(bool all) {
  auto test = std::make_unique<Litmus>(
      all ? "two waiters woken by notify_all" : "two waiters woken by notify_one",
      std::vector<std::string>{});
  Litmus& t = *test;
  for (char const* reg : {"a", "b"}) {
    t.thread(reg[0] == 'a' ? "W1" : "W2", [&t, reg] {
      ScheduledLock lock(t.mutex());
      if (t.plain("oldest") == 0) {
        t.plain("oldest") = reg[0] == 'a' ? 1 : 2;
      }
      t.condition().wait(lock);
      t.read(reg, 1);
    });
  }
  t.thread("N", [&t, all] {
    scheduler().await([] { return scheduler().sleeps(0) && scheduler().sleeps(1); },
                      "W1 and W2 waiting");
    ScheduledLock lock(t.mutex());
    if (all) {
      t.condition().notify_all();
      return;
    }
    t.condition().notify_one();
    int const first = scheduler().sleeps(0) ? 2 : 1;
    t.read("first", first);
    t.read("oldest", first == t.plain("oldest") ? 1 : 0);
    t.condition().notify_one();
  });
  return test;
}

// W waits for a flag with a predicate; N raises it and notifies. Woken without a notification
// (or before the flag), W must wait again.
std::unique_ptr<Litmus> aWaitWithAPredicate() {
  auto test = std::make_unique<Litmus>("a wait with a predicate", std::vector<std::string>{"flag"});
  Litmus& t = *test;
  t.thread("W", [&t] {
    ScheduledLock lock(t.mutex());
    t.condition().wait(lock, [&t] { return t.word("flag").load() == 1; });
    t.read("a", t.word("flag").load());
  });
  t.thread("N", [&t] {
    ScheduledLock lock(t.mutex());
    t.word("flag").store(1, kRelease);
    t.condition().notify_one();
  });
  return test;
}

// W waits once, and no thread notifies it: only a wake without a notification ends its wait.
std::unique_ptr<Litmus> aWaitNoOneNotifies() {
  auto test = std::make_unique<Litmus>("a wait no one notifies", std::vector<std::string>{});
  Litmus& t = *test;
  t.thread("W", [&t] {
    ScheduledLock lock(t.mutex());
    t.condition().wait(lock);
    t.read("woken", 1);
  });
  return test;
}

// T0 and T1 try the mutex, one through the mutex, the other through a lock made trying: both may
// take it one after the other, never may both find it held.
std::unique_ptr<Litmus> twoThreadsTryingTheMutex() {
  auto test =
      std::make_unique<Litmus>("two threads trying the mutex", std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    bool const took = t.mutex().try_lock();
    t.read("a", took ? 1 : 0);
    if (took) {
      t.word("x").fetch_add(1);
      t.mutex().unlock();
    }
  });
  t.thread("T1", [&t] {
    ScheduledLock lock(t.mutex(), std::try_to_lock);
    t.read("b", lock.owns_lock() ? 1 : 0);
    if (lock.owns_lock()) {
      t.word("x").fetch_add(1);
      lock.unlock();
      t.read("c", lock.owns_lock() ? 1 : 0);
    }
  });
  return test;
}

// T0 takes the mutex and lets it go; T1 tries it once: before T0 takes it, after T0 lets it go, or
// in between, where it finds the mutex held (a race of the try with the release).
std::unique_ptr<Litmus> aTryOfTheMutexAnotherHolds() {
  auto test =
      std::make_unique<Litmus>("a try of the mutex another holds", std::vector<std::string>{});
  Litmus& t = *test;
  t.thread("T0", [&t] { ScheduledLock lock(t.mutex()); });
  t.thread("T1", [&t] {
    ScheduledLock lock(t.mutex(), std::try_to_lock);
    t.read("took", lock.owns_lock() ? 1 : 0);
  });
  return test;
}

// Two read-modify-writes of each kind race: each sees the other's value or the first.
std::unique_ptr<Litmus> twoReadModifyWrites(char const* name, std::function<int(Litmus&)> first,
                                            std::function<int(Litmus&)> second) {
  auto test = std::make_unique<Litmus>(name, std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T0", [&t, first] { t.read("a", first(t)); });
  t.thread("T1", [&t, second] { t.read("b", second(t)); });
  return test;
}

// T0 exchanges 0 for 1 once with a weak compare-exchange, which may fail though x holds 0.
std::unique_ptr<Litmus> aWeakCompareExchange() {
  auto test = std::make_unique<Litmus>("a weak compare-exchange", std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    int expected = 0;
    t.read("a", t.word("x").compare_exchange_weak(expected, 1) ? 1 : 0);
    t.read("e", expected);
  });
  return test;
}

// T0 stores 1 to x, held in its store buffer while it waits for T1 to try; T1 exchanges 1 for 2
// with a weak compare-exchange, which finds 1 only where T0's store is made visible early for it,
// and may then fail all the same (two deviations).
std::unique_ptr<Litmus> aWeakCompareExchangeOfAStoreMadeVisibleForIt() {
  auto test = std::make_unique<Litmus>("a weak compare-exchange of a store made visible for it",
                                       std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    t.word("x").store(1, kRelease);
    scheduler().await([&t] { return t.plain("tried") == 1; }, "T1 tried");
  });
  t.thread("T1", [&t] {
    int expected = 1;
    t.read("a", t.word("x").compare_exchange_weak(expected, 2) ? 1 : 0);
    t.read("e", expected);
    t.plain("tried") = 1;
  });
  return test;
}

// T0 and T1 count x up with weak compare-exchanges in a loop, T1 with a strong one first: no
// count is lost, however often a weak one fails.
std::unique_ptr<Litmus> countingWithCompareExchanges() {
  auto test =
      std::make_unique<Litmus>("counting with compare-exchanges", std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    int seen = t.word("x").load();
    while (!t.word("x").compare_exchange_weak(seen, seen + 1, kRelease, kAcquire)) {
    }
  });
  t.thread("T1", [&t] {
    int seen = 0;
    if (!t.word("x").compare_exchange_strong(seen, 1, kRelease, kAcquire)) {
      while (!t.word("x").compare_exchange_weak(seen, seen + 1)) {
      }
    }
  });
  return test;
}

// T0 stores to x holding the mutex (its store buffered) and lets it go; T1 takes the mutex and
// reads x, and whether T0 held the mutex before it: T1 that comes after T0 sees T0's store, as the
// release orders it.
std::unique_ptr<Litmus> aStoreBufferedAcrossARelease() {
  auto test = std::make_unique<Litmus>("a store buffered across a mutex's release",
                                       std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    ScheduledLock lock(t.mutex());
    t.word("x").store(1, kRelease);
    t.plain("held") = 1;
  });
  t.thread("T1", [&t] {
    ScheduledLock lock(t.mutex());
    t.read("a", t.word("x").load(kAcquire));
    t.read("after", t.plain("held"));
  });
  return test;
}

// T0 stores to x holding the mutex (its store buffered), then waits until T1 has been there; T1
// takes the mutex, reads x, and whether T0 waits: T1 that finds T0 waiting sees its store, as the
// wait's release of the mutex orders it.
std::unique_ptr<Litmus> aStoreBufferedAcrossAWait() {
  auto test =
      std::make_unique<Litmus>("a store buffered across a wait", std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T0", [&t] {
    ScheduledLock lock(t.mutex());
    t.word("x").store(1, kRelease);
    t.plain("waits") = 1;
    t.condition().wait(lock, [&t] { return t.plain("seen") == 1; });
    t.plain("waits") = 0;
  });
  t.thread("T1", [&t] {
    ScheduledLock lock(t.mutex());
    t.read("a", t.word("x").load(kAcquire));
    t.read("waiting", t.plain("waits"));
    t.plain("seen") = 1;
    t.condition().notify_all();
  });
  return test;
}

// R waits on the condition; W, once R sleeps, takes the mutex to notify it, lets the mutex go and
// takes it again to exchange z, 0 for 1, with a weak compare-exchange (a choice of W's own while
// it holds the mutex). Woken, R takes the mutex again after W's second taking (a=1) or, W
// preempted as it comes back for the mutex, before it (a=0 b=1): that race is between the two
// takings of the mutex, with W's release between them.
std::unique_ptr<Litmus> aWaiterWokenRacingItsNotifierForTheMutex() {
  auto test = std::make_unique<Litmus>("a waiter woken racing its notifier for the mutex",
                                       std::vector<std::string>{"z"});
  Litmus& t = *test;
  t.thread("R", [&t] {
    ScheduledLock lock(t.mutex());
    t.condition().wait(lock);
    t.read("a", t.word("z").load());
  });
  t.thread("W", [&t] {
    scheduler().await([] { return scheduler().sleeps(0); }, "R waiting");
    {
      ScheduledLock lock(t.mutex());
      t.condition().notify_all();
    }
    ScheduledLock lock(t.mutex());
    int expected = 0;
    t.read("b", t.word("z").compare_exchange_weak(expected, 1) ? 1 : 0);
  });
  return test;
}

struct PrimitiveCase {
  char const* name;
  std::function<std::unique_ptr<Litmus>()> make;
  Scheduler::Limits limits;
  Outcomes outcomes;
};

std::vector<PrimitiveCase> const& primitiveCases() {
  static std::vector<PrimitiveCase> const cases{
      {"notify_all wakes both waiters",
       [] { return twoWaitersWoken(true); },
       {.bound = 2},
       {"a=1 b=1"}},
      {"notify_one wakes either waiter, the longest waiting without deviating",
       [] { return twoWaitersWoken(false); },
       {.bound = 1},
       {"a=1 b=1 first=1 oldest=0", "a=1 b=1 first=1 oldest=1", "a=1 b=1 first=2 oldest=0",
        "a=1 b=1 first=2 oldest=1"}},
      {"notify_one within no deviation wakes the longest waiting",
       [] { return twoWaitersWoken(false); },
       {.bound = 0},
       {"a=1 b=1 first=1 oldest=1", "a=1 b=1 first=2 oldest=1"}},
      {"a wait with a predicate returns only once it holds, however it is woken",
       aWaitWithAPredicate,
       {.bound = 2, .spuriousWakeups = true},
       {"a=1 flag=1"}},
      {"a wait no one notifies ends by a wake without a notification",
       aWaitNoOneNotifies,
       {.bound = 1, .spuriousWakeups = true},
       {"woken=1"}},
      {"try_lock: one after the other, or one finds the mutex held",
       twoThreadsTryingTheMutex,
       {.bound = 1},
       {"a=0 b=1 c=0 x=1", "a=1 b=0 x=1", "a=1 b=1 c=0 x=2"}},
      {"try_lock finds the mutex held between another thread's taking and release",
       aTryOfTheMutexAnotherHolds,
       {.bound = 1},
       {"took=0", "took=1"}},
      {"exchange",
       [] {
         return twoReadModifyWrites(
             "exchange", [](Litmus& t) { return t.word("x").exchange(1); },
             [](Litmus& t) { return t.word("x").exchange(2); });
       },
       {.bound = 0},
       {"a=0 b=1 x=2", "a=2 b=0 x=1"}},
      {"fetch_or and fetch_and",
       [] {
         return twoReadModifyWrites(
             "fetch_or and fetch_and", [](Litmus& t) { return t.word("x").fetch_or(5); },
             [](Litmus& t) { return t.word("x").fetch_and(6); });
       },
       {.bound = 0},
       {"a=0 b=0 x=5", "a=0 b=5 x=4"}},
      {"fetch_sub and fetch_xor",
       [] {
         return twoReadModifyWrites(
             "fetch_sub and fetch_xor", [](Litmus& t) { return t.word("x").fetch_sub(1); },
             [](Litmus& t) { return t.word("x").fetch_xor(3); });
       },
       {.bound = 0},
       {"a=0 b=-1 x=-4", "a=3 b=0 x=2"}},
      {"a read-modify-write keeps to the word's width: a count below zero is what a "
       "compare-exchange expects",
       [] {
         return twoReadModifyWrites(
             "fetch_sub and compare_exchange_strong",
             [](Litmus& t) { return t.word("x").fetch_sub(1); },
             [](Litmus& t) {
               int expected = -1;
               return t.word("x").compare_exchange_strong(expected, 5) ? 1 : 0;
             });
       },
       {.bound = 0},
       {"a=0 b=0 x=-1", "a=0 b=1 x=5"}},
      {"a weak compare-exchange fails spuriously as a deviation",
       aWeakCompareExchange,
       {.bound = 1},
       {"a=0 e=0 x=0", "a=1 e=0 x=1"}},
      {"a weak compare-exchange within no deviation fails only on another value",
       aWeakCompareExchange,
       {.bound = 0},
       {"a=1 e=0 x=1"}},
      {"a weak compare-exchange fails spuriously on a store made visible early for it",
       aWeakCompareExchangeOfAStoreMadeVisibleForIt,
       {.bound = 2},
       {"a=0 e=0 x=1", "a=0 e=1 x=1", "a=1 e=1 x=2"}},
      {"counting with compare-exchanges loses no count",
       countingWithCompareExchanges,
       {.bound = 2},
       {"x=2"}},
      {"a store buffered across a mutex's release",
       aStoreBufferedAcrossARelease,
       {.bound = 2},
       {"a=0 after=0 x=1", "a=1 after=1 x=1"}},
      {"a waiter woken takes the mutex again before or after its notifier takes it again",
       aWaiterWokenRacingItsNotifierForTheMutex,
       {.bound = 1},
       {"a=0 b=0 z=0", "a=0 b=1 z=1", "a=1 b=1 z=1"}},
      {"a store buffered across a wait",
       aStoreBufferedAcrossAWait,
       {.bound = 2},
       {"a=0 waiting=0 x=1", "a=1 waiting=1 x=1"}},
  };
  return cases;
}

TEST(LitmusPrimitives, EachReachesExactlyItsOutcomes) {
  for (PrimitiveCase const& test : primitiveCases()) {
    Ended const ended = inChild(kLitmusChildLimit, [&test] {
      EXPECT_EQ(test.make()->explore(test.limits).outcomes, test.outcomes);
    });
    EXPECT_TRUE(ended.passed) << test.name << "\n" << ended.output;
  }
}

TEST(LitmusPrimitives, TheReductionReachesWhatTheFullSearchReaches) {
  Searched all;
  for (PrimitiveCase const& test : primitiveCases()) {
    Searched const searched = crossChecked(test.name, test.make, test.limits);
    all.reduced += searched.reduced;
    all.full += searched.full;
  }
  EXPECT_LT(all.reduced, all.full);
}

// ---- Scenes that fail, and how they print.

// T0 notifies before T1 waits, with no predicate to tell it: T1 sleeps for ever. `line` is that
// of T0's lock; T0 notifies on the next, T1 locks three lines below and waits on the next.
std::unique_ptr<Litmus> notificationBeforeAWait(int& line) {
  auto test = std::make_unique<Litmus>("a notification before a wait", std::vector<std::string>{});
  Litmus& t = *test;
  line = __LINE__ + 2;
  t.thread("T0", [&t] {
    ScheduledLock lock(t.mutex());
    t.condition().notify_all();
  });
  t.thread("T1", [&t] {
    ScheduledLock lock(t.mutex());
    t.condition().wait(lock);
  });
  return test;
}

// Two threads count one up each, reading and storing outside the mutex: one count is lost.
// `line` is that of each thread's load; it takes the mutex on the next and stores on the one after.
std::unique_ptr<Litmus> counterRacedOutsideItsMutex(int& line) {
  auto test = std::make_unique<Litmus>("a counter raced", std::vector<std::string>{"count"});
  Litmus& t = *test;
  line = __LINE__ + 3;
  for (char const* name : {"T0", "T1"}) {
    t.thread(name, [&t] {
      int const seen = t.word("count").load();
      ScheduledLock lock(t.mutex());
      t.word("count").store(seen + 1);
    });
  }
  t.check([&t] { return t.word("count").load() == 2; }, "no count is lost");
  return test;
}

// As above, but each thread first takes a serial from a shared counter, once for the system
// thread that plays it in every run, as the lock's threads take theirs: the exploration's runs
// after its first take none, and a replay whose threads took theirs anew would take a step more,
// its choices falling on other steps.
std::unique_ptr<Litmus> counterRacedByThreadsTakingSerials() {
  auto test = std::make_unique<Litmus>("a counter raced by threads taking serials",
                                       std::vector<std::string>{"count", "serials"});
  Litmus& t = *test;
  for (char const* name : {"T0", "T1"}) {
    t.thread(name, [&t] {
      thread_local bool tHasSerial = false;
      if (!tHasSerial) {
        tHasSerial = true;
        t.word("serials").fetch_add(1);
      }
      int const seen = t.word("count").load();
      ScheduledLock lock(t.mutex());
      t.word("count").store(seen + 1);
    });
  }
  t.check([&t] { return t.word("count").load() == 2; }, "no count is lost");
  return test;
}

// T0 raises a flag that T1 awaits, unless T1 has stored first: then T1 awaits it for ever.
std::unique_ptr<Litmus> aWaitOfTheSceneThatNeverEnds() {
  auto test = std::make_unique<Litmus>("a flag never raised", std::vector<std::string>{"x"});
  Litmus& t = *test;
  auto const raised = std::make_shared<std::atomic<bool>>(false);
  t.thread("T0", [&t, raised] {
    raised->store(false);
    if (t.word("x").load() == 0) {
      raised->store(true);
    }
  });
  t.thread("T1", [&t, raised] {
    t.word("x").store(1);
    Scheduler::instance().await([raised] { return raised->load(); }, "the flag raised");
  });
  return test;
}

// T takes its first step and never another: no run ends.
std::unique_ptr<Litmus> aThreadThatNeverTakesItsNextStep() {
  auto test = std::make_unique<Litmus>("a thread that never takes its next step",
                                       std::vector<std::string>{"x"});
  Litmus& t = *test;
  t.thread("T", [&t] {
    t.word("x").store(1);
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  return test;
}

TEST(ScheduleFailures, AChildStillRunningAtItsLimitIsStoppedAndSaysSo) {
  Ended const ended = inChild(std::chrono::milliseconds(200),
                              [] { aThreadThatNeverTakesItsNextStep()->explore({.bound = 0}); });
  EXPECT_FALSE(ended.passed);
  EXPECT_EQ(ended.output, "the child was stopped at its limit of 200 ms\n");
}

// The line that tells how to run the schedule again, and its key.
std::string keyIn(std::string const& output) {
  std::string const line = "to run this schedule alone: ORVANTA_SCHEDULE=";
  std::size_t const at = output.find(line);
  if (at == std::string::npos) {
    return {};
  }
  std::size_t const begin = at + line.size();
  return output.substr(begin, output.find('\n', begin) - begin);
}

TEST(ScheduleFailures, AFailedRunPrintsItsScheduleAndRunsAgainFromItsKey) {
  int line = 0;
  struct Failing {
    char const* name;
    std::function<std::unique_ptr<Litmus>()> make;
    std::string first;     // the failure's first line
    bool pastTheFirstRun;  // whether the run that fails chooses another option somewhere
  };
  std::vector<Failing> const cases{
      {"a notification before a wait without a predicate",
       [&line] { return notificationBeforeAWait(line); },
       "schedule failed: deadlock: every thread that has not ended is blocked\n", false},
      {"a counter raced outside its mutex", [&line] { return counterRacedOutsideItsMutex(line); },
       "schedule failed: the scene's check failed: no count is lost\n", true},
      {"a counter raced by threads taking serials", counterRacedByThreadsTakingSerials,
       "schedule failed: the scene's check failed: no count is lost\n", true},
      {"a wait of the scene's own that never ends", aWaitOfTheSceneThatNeverEnds,
       "schedule failed: a wait of the scene never ends: every thread that has not ended awaits a "
       "condition of the scene that does not hold\n",
       true},
  };
  for (Failing const& failing : cases) {
    Ended const explored =
        inChild(kLitmusChildLimit, [&] { failing.make()->explore({.bound = 2}); });
    EXPECT_FALSE(explored.passed) << failing.name;
    EXPECT_EQ(explored.output.substr(0, failing.first.size()), failing.first) << failing.name;
    std::string const key = keyIn(explored.output);
    ASSERT_FALSE(key.empty()) << failing.name << "\n" << explored.output;
    // Found past the exploration's first run: its key chooses another option somewhere.
    EXPECT_EQ(key.find_first_not_of("0123456789", key.find(':') + 1) != std::string::npos,
              failing.pastTheFirstRun)
        << failing.name << ": " << key;
    Ended const replayed =
        inChild(kLitmusChildLimit, [&] { failing.make()->replay(key, {.bound = 2}); });
    EXPECT_FALSE(replayed.passed) << failing.name;
    EXPECT_EQ(replayed.output, explored.output) << failing.name;
  }
}

// A step as a failed run prints it: its number (none for what the scheduler does between
// steps), its thread, what it does, and its line.
std::string row(std::string const& number, std::string const& thread, std::string const& what,
                std::string const& where = {}) {
  char line[512];
  std::snprintf(line, sizeof line, "%5s  %-4s %-72s %s", number.c_str(), thread.c_str(),
                what.c_str(), where.c_str());
  std::string text = line;
  text.erase(text.find_last_not_of(' ') + 1);
  return text + "\n";
}

TEST(ScheduleFailures, ADeadlockPrintsEachStepAtItsLineAndWhereEachThreadStands) {
  int line = 0;
  notificationBeforeAWait(line);
  auto const at = [](int line) { return "Litmus_test.cpp:" + std::to_string(line); };
  Ended const ended = inChild(kLitmusChildLimit, [] {
    int unused = 0;
    notificationBeforeAWait(unused)->explore({.bound = 2});
  });
  EXPECT_FALSE(ended.passed);
  EXPECT_EQ(
      ended.output,
      "schedule failed: deadlock: every thread that has not ended is blocked\n"
      "the schedule (6 steps, 0 deviations, litmus test \"a notification before a wait\"):\n" +
          row("1", "T0", "takes the mutex", at(line)) +
          row("2", "T0", "notifies the condition", at(line + 1)) +
          row("3", "T0", "releases the mutex", at(line)) + row("4", "T0", "ends") +
          row("5", "T1", "takes the mutex", at(line + 4)) +
          row("6", "T1", "waits on the condition", at(line + 5)) +
          "where each thread stands:\n"
          "  T0   ended\n"
          "  T1   blocked, about to: waits on the condition (not notified)\n"
          "to run this schedule alone: ORVANTA_SCHEDULE=2.c317f0:5\n");
}

// What the scheduler does between the threads' steps (a preemption, a store becoming visible)
// stands in the report without a number, under the thread it concerns.
TEST(ScheduleFailures, AReportShowsWhatTheSchedulerDidBetweenStepsUnnumbered) {
  int line = 0;
  counterRacedOutsideItsMutex(line);
  auto const at = [](int line) { return "Litmus_test.cpp:" + std::to_string(line); };
  Ended const ended = inChild(kLitmusChildLimit, [] {
    int unused = 0;
    counterRacedOutsideItsMutex(unused)->explore({.bound = 2});
  });
  EXPECT_FALSE(ended.passed);
  EXPECT_EQ(ended.output,
            "schedule failed: the scene's check failed: no count is lost\n"
            "the schedule (11 steps, 1 deviation, litmus test \"a counter raced\"):\n" +
                row("1", "T0", "loads count -> 0", at(line)) +
                row("2", "T0", "takes the mutex", at(line + 1)) +
                row("", "T1", "-- goes next, preempting the running thread") +
                row("3", "T1", "loads count -> 0", at(line)) +
                row("4", "T1", "finds the mutex held", at(line + 1)) +
                row("", "T0", "  its store count = 1 becomes visible") +
                row("5", "T0", "stores count = 1 (visible)", at(line + 2)) +
                row("6", "T0", "releases the mutex", at(line + 1)) + row("7", "T0", "ends") +
                row("8", "T1", "takes the mutex", at(line + 1)) +
                row("", "T1", "  its store count = 1 becomes visible") +
                row("9", "T1", "stores count = 1 (visible)", at(line + 2)) +
                row("10", "T1", "releases the mutex", at(line + 1)) + row("11", "T1", "ends") +
                "where each thread stands:\n"
                "  T0   ended\n"
                "  T1   ended\n"
                "to run this schedule alone: ORVANTA_SCHEDULE=2.1242ef:3a3\n");
}

// A key that does not fit the scene is refused before its schedule runs far: the whole output is
// the refusal, the key quoted whole. The counter's failing run has the key 2.ad051c:3a3 (seven
// choices, the fourth its second option). A key of another bound or scene, or no key, is refused
// before any run: the scene whose first run deadlocks (its key 2.c317f0:5) refuses it too.
TEST(ScheduleFailures, AKeyThatDoesNotFitTheSceneIsRefused) {
  struct Case {
    char const* what;
    std::function<std::unique_ptr<Litmus>()> make;
    int bound;
    std::string key;
    std::string refusal;
  };
  std::string const counter = "litmus test \"a counter raced by threads taking serials\"";
  auto const deadlocking = [] {
    int line = 0;
    return notificationBeforeAWait(line);
  };
  std::vector<Case> const cases{
      {"another bound's", counterRacedByThreadsTakingSerials, 2, "1.ad051c:3a3",
       "schedule refused: the schedule \"1.ad051c:3a3\" is no key of a schedule within 2 "
       "deviations\n"},
      {"another scene's", counterRacedByThreadsTakingSerials, 2, "2.c317f0:5",
       "schedule refused: the schedule \"2.c317f0:5\" is a key of another scene than " + counter +
           "\n"},
      {"cut short", counterRacedByThreadsTakingSerials, 2, "2.ad051c:3a",
       "schedule refused: the schedule \"2.ad051c:3a\" has 4 choices, and the scene's run more\n"},
      {"made longer", counterRacedByThreadsTakingSerials, 2, "2.ad051c:3a3a",
       "schedule refused: the schedule \"2.ad051c:3a3a\" has 8 choices, and the scene's run fails "
       "after 7: the scene's check failed: no count is lost\n"},
      {"an option the scene does not have", counterRacedByThreadsTakingSerials, 2, "2.ad051c:3z3",
       "schedule refused: the schedule \"2.ad051c:3z3\" does not fit the scene: its choice 4 is "
       "option 27 of 2\n"},
      {"not a key", counterRacedByThreadsTakingSerials, 2, "2.ad051c:3a-",
       "schedule refused: the schedule \"2.ad051c:3a-\" is no key of a schedule\n"},
      {"without the scene's mark", counterRacedByThreadsTakingSerials, 2, "2:3a3",
       "schedule refused: the schedule \"2:3a3\" is no key of a schedule\n"},
      {"another bound's, where the first run fails", deadlocking, 1, "2.c317f0:5",
       "schedule refused: the schedule \"2.c317f0:5\" is no key of a schedule within 1 "
       "deviation\n"},
      {"another scene's, where the first run fails", deadlocking, 2, "2.ad051c:3a3",
       "schedule refused: the schedule \"2.ad051c:3a3\" is a key of another scene than litmus "
       "test \"a notification before a wait\"\n"},
      {"not a key, where the first run fails", deadlocking, 2, "2.c317f0",
       "schedule refused: the schedule \"2.c317f0\" is no key of a schedule\n"},
  };
  for (Case const& test : cases) {
    Ended const ended = inChild(kLitmusChildLimit,
                                [&test] { test.make()->replay(test.key, {.bound = test.bound}); });
    EXPECT_FALSE(ended.passed) << test.what;
    EXPECT_EQ(ended.output, test.refusal) << test.what;
  }
}

}  // namespace
}  // namespace Orvanta::testing
