#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "InChild.h"
#include "Litmus.h"
#include "ScheduledLock.h"
#include "engine/CodePlace.h"
#include "engine/MutexState.h"
#include "engine/Primitive.h"
#include "engine/Reduction.h"
#include "engine/Run.h"
#include "engine/RunThread.h"
#include "engine/ScheduleTree.h"
#include "engine/Scheduler.h"
#include "engine/SharedWord.h"
#include "engine/Step.h"

// Each primitive the scheduler offers (`Primitive`), aspect by aspect, so that a slip in any of
// them fails a test here: which stores it makes visible, and before which of its steps another
// thread's store may become visible first (its drains); which other steps it races with (its
// place in the reduction); and how a failed run's report names it, and its own deviations. What
// each does to memory, to a mutex and to waiters, and the deviations it offers, are the litmus
// tests' (Litmus_test.cpp).
namespace Orvanta::testing {
namespace {

// How long a child process here may run: each takes well under a second, even sanitized.
constexpr std::chrono::seconds kPrimitiveChildLimit{60};

// ---- Drains.

// What a thread does around one primitive.
using Steps = std::function<void(Litmus&)>;

struct DrainCase {
  char const* name;
  Steps first;    // before T0 stores to x
  Steps between;  // between T0's store and its load of y
  Steps after;    // after the load
  bool drains;
  bool otherHoldsTheMutex = false;  // T1 stores and loads holding the mutex
};

// T0 stores 1 to x, held back, then takes the step, then loads y; T1 stores 1 to y, at once,
// then loads x. Both read 0 only where the step leaves T0's store held back.
std::unique_ptr<Litmus> storeThenStep(DrainCase const& test) {
  auto litmus = std::make_unique<Litmus>(std::string("a store, then ") + test.name,
                                         std::vector<std::string>{"x", "y", "z"});
  Litmus& t = *litmus;
  t.thread("T0", [&t, test] {
    test.first(t);
    t.word("x").store(1, std::memory_order_release);
    test.between(t);
    t.read("a", t.word("y").load());
    test.after(t);
  });
  t.thread("T1", [&t, test] {
    ScheduledLock lock(t.mutex(), std::defer_lock);
    if (test.otherHoldsTheMutex) {
      lock.lock();
    }
    t.word("y").store(1);
    t.read("b", t.word("x").load());
  });
  return litmus;
}

bool bothReadZero(std::set<std::string> const& outcomes) {
  for (std::string const& outcome : outcomes) {
    if (outcome.starts_with("a=0 b=0 ")) {
      return true;
    }
  }
  return false;
}

TEST(SchedulerPrimitives, EachMakesVisibleTheStoresItOrders) {
  Steps const nothing = [](Litmus&) {};
  Steps const lock = [](Litmus& t) { t.mutex().lock(); };
  Steps const unlock = [](Litmus& t) { t.mutex().unlock(); };
  Steps const unlockIfHeld = [](Litmus& t) {
    if (t.plain("took") == 1) {
      t.mutex().unlock();
    }
  };
  Steps const tryLock = [](Litmus& t) { t.plain("took") = t.mutex().try_lock() ? 1 : 0; };
  std::vector<DrainCase> const cases{
      {"nothing", nothing, nothing, nothing, false},
      {"a load", nothing, [](Litmus& t) { static_cast<void>(t.word("z").load()); }, nothing, false},
      {"a release store", nothing,
       [](Litmus& t) { t.word("z").store(1, std::memory_order_release); }, nothing, false},
      {"a sequentially consistent store", nothing, [](Litmus& t) { t.word("z").store(1); }, nothing,
       true},
      {"a read-modify-write", nothing, [](Litmus& t) { t.word("z").fetch_add(1); }, nothing, true},
      {"a compare-exchange that exchanges", nothing,
       [](Litmus& t) {
         int expected = 0;
         t.word("z").compare_exchange_strong(expected, 1);
       },
       nothing, true},
      {"a compare-exchange that finds another value", nothing,
       [](Litmus& t) {
         int expected = 5;
         t.word("z").compare_exchange_strong(expected, 1);
       },
       nothing, true},
      {"a weak compare-exchange", nothing,
       [](Litmus& t) {
         int expected = 0;
         t.word("z").compare_exchange_weak(expected, 1);
       },
       nothing, true},
      {"the process-wide fence", nothing,
       [](Litmus&) { Scheduler::instance().processFence(CodePlace()); }, nothing, true},
      {"taking the mutex", nothing, lock, unlock, true},
      {"trying the mutex, held or not", nothing, tryLock, unlockIfHeld, true, true},
      {"releasing the mutex", lock, unlock, nothing, true},
      {"a notification of all", nothing, [](Litmus& t) { t.condition().notify_all(); }, nothing,
       false},
      {"a notification of one", nothing, [](Litmus& t) { t.condition().notify_one(); }, nothing,
       false},
      {"awaiting a condition of the scene", nothing,
       [](Litmus&) { Scheduler::instance().await([] { return true; }, "nothing"); }, nothing,
       false},
  };
  for (DrainCase const& test : cases) {
    Ended const ended = inChild(kPrimitiveChildLimit, [&test] {
      EXPECT_EQ(bothReadZero(storeThenStep(test)->explore({.bound = 2}).outcomes), !test.drains);
    });
    EXPECT_TRUE(ended.passed) << test.name << "\n" << ended.output;
  }
}
// Before a step that orders a thread's stores, or reads or writes a word, another thread's store
// to such a word may become visible first: T1 holds back a store to x, T0 takes a step, holding
// back a store to x itself where `ownStore`.
TEST(SchedulerPrimitives, EachLetsAnotherThreadsStoreBecomeVisibleBeforeItWhereItMatters) {
  SharedWord x{0, ~std::uint64_t{0}};
  SharedWord y{0, ~std::uint64_t{0}};
  MutexState mutex;
  int const condition = 0;
  struct Case {
    char const* name;
    Step step;
    Operands operands;
    bool ownStore;
    bool early;  // whether T1's store may become visible first
  };
  std::vector<Case> const cases{
      {"a load of the word", {Step::kLoad, &x, {}}, {}, false, true},
      {"a load of another word", {Step::kLoad, &y, {}}, {}, true, false},
      {"a store made visible at once", {Step::kPublish, &y, {}}, {}, true, true},
      {"a store made visible at once, the thread holding nothing back",
       {Step::kPublish, &y, {}},
       {},
       false,
       false},
      {"a read-modify-write", {Step::kUpdate, &y, {}}, {}, true, true},
      {"a compare-exchange", {Step::kCompareExchange, &y, {}}, {}, true, true},
      {"the process-wide fence", {Step::kFence, nullptr, {}}, {}, true, true},
      {"the process-wide fence, no other thread holding the word back",
       {Step::kFence, nullptr, {}},
       {},
       false,
       false},
      {"a taking of a mutex", {Step::kLock, &mutex, {}}, {}, true, true},
      {"a try of a mutex", {Step::kTryLock, &mutex, {}}, {}, true, true},
      {"a release of a mutex", {Step::kUnlock, &mutex, {}}, {}, true, true},
      {"a wait", {Step::kWait, &condition, {}}, {.mutex = &mutex}, true, true},
      {"the thread's end", {Step::kEnd, nullptr, {}}, {}, true, true},
      {"a notification of all", {Step::kNotify, &condition, {}}, {}, true, false},
      {"a notification of one", {Step::kNotifyOne, &condition, {}}, {}, true, false},
      {"a scene's await", {Step::kAwait, nullptr, {}}, {.holds = [] { return true; }}, true, false},
      {"the thread's start", {Step::kStart, nullptr, {}}, {}, true, false},
  };
  for (Case const& test : cases) {
    Orvanta::testing::Run run;  // not GoogleTest's Test::Run
    run.reset(2);
    RunThread& stepping = run.thread(0);
    RunThread& other = run.thread(1);
    stepping.made = true;
    stepping.pending = test.step;
    stepping.operands = test.operands;
    if (test.ownStore) {
      stepping.buffer.push(x, 1);
    }
    other.made = true;
    other.pending = {Step::kAwait, nullptr, {}};
    other.operands.holds = [] { return false; };
    other.buffer.push(x, 2);
    std::vector<Option> const options = run.options(&stepping, true, false);
    EXPECT_EQ(std::any_of(options.begin(), options.end(),
                          [&](Option const& option) {
                            return option.thread == &stepping && option.flushes == &other;
                          }),
              test.early)
        << test.name;
  }
}

// ---- Places in the reduction.

// A step as a thread has it pending: its kind and object, and what it works with.
struct Pending {
  Step step;
  Operands operands = {};
};

// Whether the reduction takes `first`, taken by one thread where another could have gone, and
// `second`, taken by the other after it, for a race: whether it asks for the other to go first.
bool race(Pending const& first, Pending const& second) {
  RunThread one(0);
  RunThread two(1);
  one.pending = first.step;
  one.operands = first.operands;
  two.pending = second.step;
  two.operands = second.operands;
  ScheduleTree tree;
  tree.rewind();
  int const decision =
      tree.choose({{&one, nullptr, 0, 0}, {&two, nullptr, 0, 0}}, 0, true).decision;
  Reduction reduction;
  reduction.beginRun();
  reduction.beginTransition(0, decision);
  Primitive::of(first.step.kind).footprint(one, reduction);
  reduction.endTransition();
  reduction.beginTransition(1, -1);
  Primitive::of(second.step.kind).footprint(two, reduction);
  reduction.endRun(2, tree, 0);
  return tree.decision(decision).needed[1];
}

TEST(SchedulerPrimitives, EachRacesWithTheStepsItDoesNotCommuteWith) {
  SharedWord x{0, ~std::uint64_t{0}};
  SharedWord y{0, ~std::uint64_t{0}};
  MutexState mutex;
  int const condition = 0;
  int const otherCondition = 0;
  Pending const load{{Step::kLoad, &x, {}}};
  Pending const loadOther{{Step::kLoad, &y, {}}};
  Pending const publish{{Step::kPublish, &x, {}}};
  Pending const update{{Step::kUpdate, &x, {}}};
  Pending const compareExchange{{Step::kCompareExchange, &x, {}}};
  Pending const fence{{Step::kFence, nullptr, {}}};
  Pending const lock{{Step::kLock, &mutex, {}}};
  Pending const tryLock{{Step::kTryLock, &mutex, {}}};
  Pending const unlock{{Step::kUnlock, &mutex, {}}};
  Pending const wait{{Step::kWait, &condition, {}}, {.mutex = &mutex}};
  Pending const wake{{Step::kWake, &condition, {}}, {.mutex = &mutex}};
  Pending const notifyAll{{Step::kNotify, &condition, {}}};
  Pending const notifyOne{{Step::kNotifyOne, &condition, {}}};
  Pending const notifyOther{{Step::kNotify, &otherCondition, {}}};
  Pending const await{{Step::kAwait, nullptr, {}}, {.holds = [] { return true; }}};
  Pending const start{{Step::kStart, nullptr, {}}};
  Pending const end{{Step::kEnd, nullptr, {}}};
  struct Case {
    char const* name;
    Pending first;
    Pending second;
    bool race;
  };
  std::vector<Case> const cases{
      {"two loads of a word", load, load, false},
      {"a load and a store made visible at once", load, publish, true},
      {"a store made visible at once and a load of another word", publish, loadOther, false},
      {"a load and a read-modify-write", load, update, true},
      {"a read-modify-write and a compare-exchange", update, compareExchange, true},
      {"a compare-exchange and a load of another word", compareExchange, loadOther, false},
      {"a load and the process-wide fence", loadOther, fence, true},
      {"a scene's await and a load", await, load, true},
      {"a load and a taking of a mutex", load, lock, false},
      {"two takings of a mutex", lock, lock, true},
      {"a try and a taking of a mutex", tryLock, lock, true},
      {"a release and a try of the mutex", unlock, tryLock, true},
      {"two releases of a mutex", unlock, unlock, false},
      {"a release and a wait that releases the mutex", unlock, wait, false},
      {"a wait that releases the mutex and a try of it", wait, tryLock, true},
      {"a wake that takes the mutex again and a release of it", wake, unlock, true},
      {"a wait and a notification of all", wait, notifyAll, true},
      {"a wake and a notification of one", wake, notifyOne, true},
      {"a wait and a notification of another condition", wait, notifyOther, false},
      {"two notifications", notifyAll, notifyOne, true},
      {"a thread's start and a store made visible at once", start, publish, false},
      {"a thread's end and a read-modify-write", end, update, false},
  };
  for (Case const& test : cases) {
    EXPECT_EQ(race(test.first, test.second), test.race) << test.name;
  }
}

// T0 and T1 take their steps, and within no deviation each goes on until it ends: the full
// search runs both orders of the threads, the reduction only where their steps race, the stores
// each makes visible as it ends (or as a wait releases its mutex) among them.
struct RunCase {
  char const* name;
  Steps first;   // T0's steps
  Steps second;  // T1's steps
  bool race;     // whether the reduction runs both orders
};

std::unique_ptr<Litmus> twoThreadsStepping(RunCase const& test) {
  auto litmus = std::make_unique<Litmus>(test.name, std::vector<std::string>{"x", "y"});
  Litmus& t = *litmus;
  t.thread("T0", [&t, test] { test.first(t); });
  t.thread("T1", [&t, test] { test.second(t); });
  return litmus;
}

TEST(SchedulerPrimitives, ARunsStepsRaceAsTheirPrimitivesSay) {
  Steps const load = [](Litmus& t) { static_cast<void>(t.word("x").load()); };
  Steps const heldStore = [](Litmus& t) { t.word("x").store(1, std::memory_order_release); };
  Steps const heldStoreOther = [](Litmus& t) { t.word("y").store(1, std::memory_order_release); };
  Steps const lockAndUnlock = [](Litmus& t) { ScheduledLock lock(t.mutex()); };
  // Waits unless T1 has been there, which T1 tells by a plain flag and a notification.
  Steps const waitForOther = [](Litmus& t) {
    ScheduledLock lock(t.mutex());
    t.condition().wait(lock, [&t] { return t.plain("there") == 1; });
  };
  Steps const notify = [](Litmus& t) {
    t.plain("there") = 1;
    t.condition().notify_all();
  };
  std::vector<RunCase> const cases{
      {"two loads", load, load, false},
      {"a load and a store made visible as its thread ends", load, heldStore, true},
      {"a load and a store to another word", load, heldStoreOther, false},
      {"two stores to a word", heldStore, heldStore, true},
      {"two stores to two words", heldStore, heldStoreOther, false},
      {"two threads taking the mutex", lockAndUnlock, lockAndUnlock, true},
      {"a wait and a notification", waitForOther, notify, true},
  };
  for (RunCase const& test : cases) {
    Ended const ended = inChild(kPrimitiveChildLimit, [&test] {
      long long const reduced = twoThreadsStepping(test)->explore({.bound = 0}).schedules;
      long long const full =
          twoThreadsStepping(test)->explore({.bound = 0, .reduction = false}).schedules;
      EXPECT_EQ(full, 2);
      EXPECT_EQ(reduced, test.race ? 2 : 1);
    });
    EXPECT_TRUE(ended.passed) << test.name << "\n" << ended.output;
  }
}

// ---- Reports.

// T0 stores x (held back), counts z up, exchanges it with a strong and a weak compare-exchange,
// fences, stores y (held back) and awaits T1, which loads y. The run fails where the weak
// exchange failed and T1 found y: y made visible early for it. `line` is that of T0's first
// store; T0's steps take the lines after it, T1's load the line after the await.
std::unique_ptr<Litmus> stepsOnWords(int& line) {
  auto litmus = std::make_unique<Litmus>("steps on words", std::vector<std::string>{"x", "y", "z"});
  Litmus& t = *litmus;
  line = __LINE__ + 2;
  t.thread("T0", [&t] {
    t.word("x").store(1, std::memory_order_release);
    t.word("z").fetch_add(2);
    int expected = 2;
    t.word("z").compare_exchange_strong(expected, 3);
    expected = 3;
    t.plain("failed") = t.word("z").compare_exchange_weak(expected, 4) ? 0 : 1;
    Scheduler::instance().processFence(CodePlace());
    t.word("y").store(1, std::memory_order_release);
    Scheduler::instance().await([&t] { return t.plain("loaded") == 1; }, "T1 loaded y");
  });
  t.thread("T1", [&t] {
    t.plain("y") = t.word("y").load();
    t.plain("loaded") = 1;
  });
  t.check([&t] { return t.plain("failed") == 0 || t.plain("y") == 0; },
          "no failed exchange, or y not seen early");
  return litmus;
}

// W1 and W2 wait on the condition; N, once both sleep, takes the mutex by a try, notifies one and
// lets the mutex go; the one woken holds the mutex until N has tried it and asked for it; N then
// notifies the other. The run fails where the first notification woke W2, which waited less
// long. `line` is that of each waiter's lock; each waits on the next, and N's steps take the
// lines from six below it on.
std::unique_ptr<Litmus> stepsOnAMutexAndACondition(int& line) {
  auto litmus =
      std::make_unique<Litmus>("steps on a mutex and a condition", std::vector<std::string>{});
  Litmus& t = *litmus;
  line = __LINE__ + 3;
  for (char const* name : {"W1", "W2"}) {
    t.thread(name, [&t, name] {
      ScheduledLock lock(t.mutex());
      t.condition().wait(lock);
      if (t.plain("first") == 0) {
        t.plain("first") = name[1] - '0';
        Scheduler::instance().await([&t] { return t.plain("tried") == 1; }, "N tried");
      }
    });
  }
  t.thread("N", [&t] {
    Scheduler& scheduler = Scheduler::instance();
    scheduler.await([&scheduler] { return scheduler.sleeps(0) && scheduler.sleeps(1); },
                    "W1 and W2 waiting");
    t.mutex().try_lock();
    t.condition().notify_one();
    t.mutex().unlock();
    scheduler.await([&t] { return t.plain("first") != 0; }, "one woken");
    t.plain("tried") = t.mutex().try_lock() ? 2 : 1;
    t.mutex().lock();
    t.condition().notify_one();
    t.mutex().unlock();
  });
  t.check([&t] { return t.plain("first") != 2; }, "W1, waiting longest, woken first");
  return litmus;
}

// W waits on the condition, which no thread notifies: only a wake without a notification ends
// its wait. Then T takes the mutex, notifies C, which waits too, and throws, holding the mutex;
// B awaits what W's wake raised, A what no thread raises. `line` is that of W's lock; W waits on
// the next, T's steps take the lines from four below it on, C's from eleven.
std::unique_ptr<Litmus> threadsStandingWhereARunFails(int& line) {
  auto litmus =
      std::make_unique<Litmus>("threads standing where a run fails", std::vector<std::string>{});
  Litmus& t = *litmus;
  line = __LINE__ + 2;
  t.thread("W", [&t] {
    ScheduledLock lock(t.mutex());
    t.condition().wait(lock);
    t.plain("woke") = 1;
  });
  t.thread("T", [&t] {
    Scheduler::instance().await([&t] { return t.plain("woke") == 1; }, "W woke");
    t.mutex().lock();
    t.condition().notify_all();
    throw std::runtime_error("T stops the run");
  });
  t.thread("A", [] { Scheduler::instance().await([] { return false; }, "nothing"); });
  t.thread("B",
           [&t] { Scheduler::instance().await([&t] { return t.plain("woke") == 1; }, "W woke"); });
  t.thread("C", [&t] {
    ScheduledLock lock(t.mutex());
    t.condition().wait(lock);
  });
  return litmus;
}

// Row of a report, as a failed run prints it.
std::string reportRow(std::string const& number, std::string const& thread, std::string const& what,
                      std::string const& where = {}) {
  char text[512];
  std::snprintf(text, sizeof text, "%5s  %-4s %-72s %s", number.c_str(), thread.c_str(),
                what.c_str(), where.c_str());
  std::string row = text;
  row.erase(row.find_last_not_of(' ') + 1);
  return row + "\n";
}

TEST(SchedulerPrimitives, EachIsReportedInItsOwnWords) {
  auto const at = [](int line) { return "Primitive_test.cpp:" + std::to_string(line); };
  auto const row = [](std::string const& number, std::string const& thread, std::string const& what,
                      std::string const& where = {}) {
    return reportRow(number, thread, what, where);
  };
  struct Case {
    std::function<std::unique_ptr<Litmus>(int&)> make;
    Scheduler::Limits limits;
    std::function<std::string(int)> report;  // given the scene's line
  };
  std::vector<Case> const cases{
      {stepsOnWords,
       {.bound = 2},
       [&](int line) {
         return "schedule failed: the scene's check failed: no failed exchange, or y not seen "
                "early\n"
                "the schedule (10 steps, 2 deviations, litmus test \"steps on words\"):\n" +
                row("1", "T0", "stores x = 1 (buffered)", at(line)) +
                row("", "T0", "  its store x = 1 becomes visible") +
                row("2", "T0", "updates z 0 -> 2", at(line + 1)) +
                row("3", "T0", "updates z 2 -> 3", at(line + 3)) +
                row("", "T0",
                    "-- its compare-exchange is to fail though the word holds what it expects") +
                row("4", "T0", "updates z 3 -> 3", at(line + 5)) +
                row("5", "T0", "fences every thread", at(line + 6)) +
                row("6", "T0", "stores y = 1 (buffered)", at(line + 7)) +
                row("", "T0", "-- makes its stores visible early, for the next step") +
                row("", "T0", "  its store y = 1 becomes visible") +
                row("7", "T1", "loads y -> 1", at(line + 11)) + row("8", "T1", "ends") +
                row("9", "T0", "goes on: T1 loaded y holds", at(line + 8)) +
                row("10", "T0", "ends") +
                "where each thread stands:\n"
                "  T0   ended\n"
                "  T1   ended\n"
                "to run this schedule alone: ORVANTA_SCHEDULE=2.31a652:3b1a\n";
       }},
      {stepsOnAMutexAndACondition,
       {.bound = 2},
       [&](int line) {
         return "schedule failed: the scene's check failed: W1, waiting longest, woken first\n"
                "the schedule (22 steps, 1 deviation, litmus test \"steps on a mutex and a "
                "condition\"):\n" +
                row("1", "W1", "takes the mutex", at(line)) +
                row("2", "W1", "waits on the condition", at(line + 1)) +
                row("3", "W2", "takes the mutex", at(line)) +
                row("4", "W2", "waits on the condition", at(line + 1)) +
                row("5", "N", "goes on: W1 and W2 waiting holds", at(line + 10)) +
                row("6", "N", "takes the mutex", at(line + 12)) +
                row("", "N", "-- its notification is to wake another than the longest waiting") +
                row("7", "N", "notifies one on the condition: wakes W2", at(line + 13)) +
                row("8", "N", "releases the mutex", at(line + 14)) +
                row("9", "W2", "is woken and takes its mutex again", at(line + 1)) +
                row("10", "N", "goes on: one woken holds", at(line + 15)) +
                row("11", "N", "finds the mutex held", at(line + 16)) +
                row("12", "N", "finds the mutex held", at(line + 17)) +
                row("13", "W2", "goes on: N tried holds", at(line + 4)) +
                row("14", "W2", "releases the mutex", at(line)) + row("15", "W2", "ends") +
                row("16", "N", "takes the mutex", at(line + 17)) +
                row("17", "N", "notifies one on the condition: wakes W1", at(line + 18)) +
                row("18", "N", "releases the mutex", at(line + 19)) + row("19", "N", "ends") +
                row("20", "W1", "is woken and takes its mutex again", at(line + 1)) +
                row("21", "W1", "releases the mutex", at(line)) + row("22", "W1", "ends") +
                "where each thread stands:\n"
                "  W1   ended\n"
                "  W2   ended\n"
                "  N    ended\n"
                "to run this schedule alone: ORVANTA_SCHEDULE=2.1bbe64:6a3\n";
       }},
      {threadsStandingWhereARunFails,
       {.bound = 1, .spuriousWakeups = true},
       [&](int line) {
         return "schedule failed: thread T threw: T stops the run\n"
                "the schedule (10 steps, 1 deviation, litmus test \"threads standing where a "
                "run fails\"):\n" +
                row("1", "W", "takes the mutex", at(line)) +
                row("2", "W", "waits on the condition", at(line + 1)) +
                row("3", "C", "takes the mutex", at(line + 14)) +
                row("4", "C", "waits on the condition", at(line + 15)) +
                row("", "W", "-- wakes without a notification") +
                row("5", "W", "wakes by itself and takes its mutex again", at(line + 1)) +
                row("6", "W", "releases the mutex", at(line)) + row("7", "W", "ends") +
                row("8", "T", "goes on: W woke holds", at(line + 5)) +
                row("9", "T", "takes the mutex", at(line + 6)) +
                row("10", "T", "notifies the condition", at(line + 7)) +
                "where each thread stands:\n"
                "  W    ended\n"
                "  T    about to: notifies the condition\n"
                "  A    blocked, awaits: nothing\n"
                "  B    about to go on, as it holds: W woke\n"
                "  C    blocked, about to: waits on the condition (notified)\n"
                "to run this schedule alone: ORVANTA_SCHEDULE=1.8a67d4:9\n";
       }},
  };
  for (Case const& test : cases) {
    int line = 0;
    test.make(line);
    Ended const ended = inChild(kPrimitiveChildLimit, [&test] {
      int unused = 0;
      test.make(unused)->explore(test.limits);
    });
    EXPECT_FALSE(ended.passed);
    EXPECT_EQ(ended.output, test.report(line));
  }
}

}  // namespace
}  // namespace Orvanta::testing
