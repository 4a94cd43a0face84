#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Run.h"
#include "Step.h"
#include "Watcher.h"

namespace Orvanta::testing {

// A run's steps, kept for the report a failed run prints: each step a thread took, and what the
// scheduler did between them (a store made visible, a deviation chosen).
//
// The report reads the same in an exploration and in the replay of its key, in another process:
// an object the watcher does not name is numbered in the order the report meets it, as is a
// serial of a thread made anew, never printed by its address or value.
class Trace {
 public:
  // A line of the report.
  struct Entry {
    enum What : unsigned char {
      kTaken,       // the step was taken
      kBuffered,    // a store waits in the thread's store buffer
      kVisible,     // a buffered store became visible
      kHeld,        // the mutex was found held
      kWoken,       // the wait ended, notified
      kWokeAlone,   // the wait ended without a notification
      kSpurious,    // the thread was woken without a notification, as a deviation
      kFailsWeak,   // the thread's weak compare-exchange fails spuriously, as a deviation
      kWakesOther,  // the thread's notification wakes another than the longest waiting
      kPreempted,   // the thread went next although the running one could go on
      kEarly,       // a store was made visible before its thread ordered it
      kEnded,       // the thread ended
      kReferences,  // the thread changed a count of shared references, ordering its stores
    };

    int thread;
    What what;
    Step step;
    std::uint64_t before;
    std::uint64_t after;
  };

  // Begins a run's trace.
  void clear();
  void add(Entry const& entry) { entries_.push_back(entry); }
  // Keeps what a condition of the scene that a thread awaited says, for its step's line: answers
  // the number its entry carries (in `before`).
  std::size_t awaited(std::string what);

  // Prints to the standard error why the run failed (`what`), its schedule step by step (the
  // threads' own steps numbered, with the line of code that took each), after `deviations`
  // deviations of the exploration `explored` describes, and where each thread of `run` stands.
  // `names` are the threads' names, where known; `watcher` names objects and values, where there
  // is one.
  void print(std::string const& what, int deviations, std::string const& explored, Run const& run,
             Watcher* watcher, std::vector<std::string> const* names);

 private:
  std::string describe(Entry const& entry, Watcher* watcher, std::vector<std::string> const* names);

  std::vector<Entry> entries_;
  // The conditions of the scene awaited so far, which their printed steps name.
  std::vector<std::string> awaited_;
  // The objects the report names that the watcher does not, numbered as it meets them.
  std::map<void const*, std::size_t> unnamed_;
  // The serials the report names, numbered as it meets them.
  std::map<std::uint64_t, std::size_t> serialsNamed_;
};

}  // namespace Orvanta::testing
