#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScheduledAtomic.h"
#include "ScheduledCondition.h"
#include "ScheduledMutex.h"
#include "engine/Scheduler.h"
#include "engine/Watcher.h"

namespace Orvanta::testing {

// A litmus test of the scheduler: a few threads over shared words, a mutex and a condition,
// whose every run names its outcome: the values its threads read into named registers, and the
// words' values once every thread has ended.
//
//   Litmus sb("store buffering", {"x", "y"});
//   sb.thread("T0", [&sb] { sb.word("x").store(1, std::memory_order_release);
//                          sb.read("a", sb.word("y").load()); });
//   ...
//   EXPECT_EQ(sb.explore({.bound = 2}).outcomes, (std::set<std::string>{"a=0 b=0 x=1 y=1", ...}));
class Litmus : public Watcher {
 public:
  Litmus(std::string name, std::vector<std::string> words);

  // Adds a thread, started with the run.
  Litmus& thread(std::string name, std::function<void()> body);

  // The shared word `name`, 0 as each run begins.
  ScheduledAtomic<int>& word(std::string const& name);
  ScheduledMutex& mutex() { return mutex_; }
  ScheduledCondition& condition() { return condition_; }
  // Keeps `value` in the register `name`, which the run's outcome names.
  void read(std::string const& name, int value);
  // A plain variable the threads share, 0 as each run begins: no step reads or writes it (one
  // thread runs at a time), so it tells what happened in the run's order, such as which thread
  // held the mutex first.
  int& plain(std::string const& name) { return plains_[name]; }
  // Checks at the end of each run, failing it (`Scheduler::fail`) with `what` unless `holds`.
  Litmus& check(std::function<bool()> holds, std::string what);

  // Explores every schedule of the threads within `limits`; its outcomes are those of every run,
  // "a=0 b=1 x=1 y=1": the registers, then the words, each in the order of its name.
  Scheduler::Figures explore(Scheduler::Limits limits);
  // Runs the schedule `key` names (see `Scheduler::replay`).
  Scheduler::Figures replay(std::string const& key, Scheduler::Limits limits);

  void stepped(int thread, Step const& step, std::uint64_t before, std::uint64_t after) override;
  std::string broken() override { return {}; }
  std::string nameOf(void const* object) override;
  std::string nameOfValue(void const* object, std::uint64_t value) override;
  bool ownWord(void const* word) override;
  bool holdsSerials(void const* /*word*/) override { return false; }
  std::uint64_t references() override { return 0; }

 private:
  std::vector<Scheduler::ThreadPlan> threads() const;
  void prepare();
  void finish();

  std::string name_;
  std::map<std::string, std::unique_ptr<ScheduledAtomic<int>>> words_;
  ScheduledMutex mutex_;
  ScheduledCondition condition_;
  std::vector<std::string> threadNames_;
  std::vector<std::function<void()>> bodies_;
  std::map<std::string, int> registers_;
  std::map<std::string, int> plains_;
  std::vector<std::pair<std::function<bool()>, std::string>> checks_;
};

}  // namespace Orvanta::testing
