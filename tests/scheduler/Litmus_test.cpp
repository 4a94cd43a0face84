#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CodePlace.h"
#include "InChild.h"
#include "Litmus.h"
#include "ScheduledLock.h"
#include "Scheduler.h"

// The scheduler's memory and its exploration, tried on litmus tests of its own primitives: each
// reaches exactly the outcomes x86 allows, with the reduction and without it, and the faults of
// small scenes are found and printed so that their schedule runs again from its key.
namespace Orvanta::testing {
namespace {

using Outcomes = std::set<std::string>;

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
    Ended const ended = inChild([&test] {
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

TEST(LitmusOutcomes, TheReductionReachesWhatTheFullSearchReaches) {
  for (LitmusCase const& test : litmusCases()) {
    Ended const ended = inChild([&test] {
      Scheduler::Figures const reduced = test.make()->explore({.bound = test.bound});
      Scheduler::Figures const full =
          test.make()->explore({.bound = test.bound, .reduction = false});
      EXPECT_EQ(reduced.outcomes, full.outcomes);
      EXPECT_EQ(reduced.behaviours, full.behaviours);
    });
    EXPECT_TRUE(ended.passed) << test.name << "\n" << ended.output;
  }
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
std::unique_ptr<Litmus> counterRacedOutsideItsMutex() {
  auto test = std::make_unique<Litmus>("a counter raced", std::vector<std::string>{"count"});
  Litmus& t = *test;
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
    std::string first;  // the failure's first line
  };
  std::vector<Failing> const cases{
      {"a notification before a wait without a predicate",
       [&line] { return notificationBeforeAWait(line); },
       "schedule failed: deadlock: every thread that has not ended is blocked\n"},
      {"a counter raced outside its mutex", counterRacedOutsideItsMutex,
       "schedule failed: the scene's check failed: no count is lost\n"},
      {"a wait of the scene's own that never ends", aWaitOfTheSceneThatNeverEnds,
       "schedule failed: a wait of the scene never ends: every thread that has not ended awaits a "
       "condition of the scene that does not hold\n"},
  };
  for (Failing const& failing : cases) {
    Ended const explored = inChild([&] { failing.make()->explore({.bound = 2}); });
    EXPECT_FALSE(explored.passed) << failing.name;
    EXPECT_EQ(explored.output.substr(0, failing.first.size()), failing.first) << failing.name;
    std::string const key = keyIn(explored.output);
    ASSERT_FALSE(key.empty()) << failing.name << "\n" << explored.output;
    Ended const replayed = inChild([&] { failing.make()->replay(key, {.bound = 2}); });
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
  Ended const ended = inChild([] {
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
          "to run this schedule alone: ORVANTA_SCHEDULE=2:\n");
}

TEST(ScheduleFailures, AKeyOfAnotherSceneOrBoundFailsTheReplay) {
  struct Case {
    std::string key;
    std::string first;  // the failure's first line
  };
  std::vector<Case> const cases{
      {"1:", "schedule failed: the schedule \"1:\" is no key of a schedule within 2 deviations\n"},
      {"2:z",
       "schedule failed: the schedule's choice 1 is option 27 of 2: the key is of another "
       "scene or build\n"},
      {"2:99a", "schedule failed: the schedule \"2:99a\" has more choices than the scene's run\n"},
      {"2:a-", "schedule failed: the schedule \"2:a-\" is no key of a schedule\n"},
  };
  for (Case const& test : cases) {
    Ended const ended = inChild([&test] { counterRacedOutsideItsMutex()->replay(test.key, {}); });
    EXPECT_FALSE(ended.passed) << test.key;
    EXPECT_EQ(ended.output.substr(0, ended.output.find('\n') + 1), test.first) << ended.output;
  }
}

}  // namespace
}  // namespace Orvanta::testing
