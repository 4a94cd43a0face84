#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "SharedWord.h"
#include "Watcher.h"

namespace Orvanta::testing {

// What one run did, as the exploration counts behaviours: each thread's sequence of values read
// by its loads and read-modify-writes. Schedules that only reorder commuting steps share it, so
// that the reduction can be checked against the full exploration by their sets of behaviours.
//
// A value is kept as what stays the same from run to run: a serial of a thread made anew (a
// word the watcher says holds serials) by the order the run meets it; an address (a value over
// 0xffff, as the scene's objects are made anew) by the name the watcher gives it; small values,
// counts and flags, as they are.
class RunBehaviour {
 public:
  // Begins a run of `threads` threads.
  void reset(std::size_t threads);
  // `thread` read `value` from `word`.
  void read(int thread, SharedWord const& word, std::uint64_t value, Watcher& watcher);
  // FNV-1a over each thread's values read, each sequence ended by its length.
  std::uint64_t fingerprint() const;

 private:
  std::uint64_t keptAs(SharedWord const& word, std::uint64_t value, Watcher& watcher);

  std::vector<std::vector<std::uint64_t>> reads_;
  std::map<std::pair<void const*, std::uint64_t>, std::uint64_t> valueNames_;
  // The run's serials, each numbered in the order the run met it.
  std::map<std::uint64_t, std::uint64_t> serialsMet_;
};

}  // namespace Orvanta::testing
