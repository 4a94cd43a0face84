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
// scheduler did between them (a store made visible, a deviation chosen). Each step's line, and
// the line of a primitive's own deviation, is in its primitive's words (`Primitive::describe`).
//
// The report reads the same in an exploration and in the replay of its key, in another process:
// an object the watcher does not name is numbered in the order the report meets it, as is a
// serial of a thread made anew, never printed by its address or value.
class Trace {
 public:
  // A line of the report.
  struct Entry {
    enum What : unsigned char {
      kTaken,       // the step was taken, the way `outcome` says (its primitive's own)
      kDeviation,   // the step is to go its primitive's own way, as a deviation
      kBuffered,    // a store waits in the thread's store buffer
      kVisible,     // a buffered store became visible
      kPreempted,   // the thread went next although the running one could go on
      kEarly,       // a store was made visible before its thread ordered it
      kReferences,  // the thread changed a count of shared references, ordering its stores
    };

    int thread;
    What what;
    Step step;
    std::uint64_t before;
    std::uint64_t after;
    std::uint8_t outcome = 0;
  };

  // Names what a report's lines show: an object or a value as the watcher names it, else by its
  // number in the order the report meets it; a thread by its name.
  class Naming {
   public:
    std::string object(void const* object);
    // `value`, held by the word or mutex `object`.
    std::string value(void const* object, std::uint64_t value);
    std::string thread(std::size_t index) const;
    // What the awaited condition numbered `number` says (see `awaited`).
    std::string awaited(std::uint64_t number) const;

   private:
    friend class Trace;
    Naming(Trace& trace, Watcher* watcher, std::vector<std::string> const* names)
        : trace_(trace), watcher_(watcher), names_(names) {}

    Trace& trace_;
    Watcher* watcher_;
    std::vector<std::string> const* names_;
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
  std::string describe(Entry const& entry, Naming& naming) const;

  std::vector<Entry> entries_;
  // The conditions of the scene awaited so far, which their printed steps name.
  std::vector<std::string> awaited_;
  // The objects the report names that the watcher does not, numbered as it meets them.
  std::map<void const*, std::size_t> unnamed_;
  // The serials the report names, numbered as it meets them.
  std::map<std::uint64_t, std::size_t> serialsNamed_;
};

}  // namespace Orvanta::testing
