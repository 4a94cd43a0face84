#pragma once

#include <cstdint>
#include <string>

#include "Step.h"

namespace Orvanta::testing {

// What the runner of a scene checks and names: the scene's side of an exploration, which the
// scheduler asks at each step and choice. The scheduler knows words, mutexes and conditions
// only by their addresses; the watcher knows what they are.
class Watcher {
 public:
  virtual ~Watcher() = default;
  // `thread` has taken `step`; for a word, its value before and after.
  virtual void stepped(int thread, Step const& step, std::uint64_t before, std::uint64_t after) = 0;
  // Before each choice: the name of a property that does not hold, or empty.
  virtual std::string broken() = 0;
  // A name for a word, mutex or condition in a printed schedule; empty when it has none.
  virtual std::string nameOf(void const* object) = 0;
  // A name for `value`, held by the word `object`; empty when it has none.
  virtual std::string nameOfValue(void const* object, std::uint64_t value) = 0;
  // Whether `word` is one that only the calling thread writes: its loads of it read what it
  // stored last, whatever other threads do, and are no steps.
  virtual bool ownWord(void const* word) = 0;
  // Whether `word` holds serials of threads, which each run gives its new threads anew: a
  // thread's behaviour names them by the order its run meets them.
  virtual bool holdsSerials(void const* word) = 0;
  // A fingerprint of the counts of the shared references to the scene's objects, which only
  // read-modify-writes the scheduler does not see change (those of `std::shared_ptr`).
  virtual std::uint64_t references() = 0;
};

}  // namespace Orvanta::testing
