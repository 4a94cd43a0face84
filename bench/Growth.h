#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <mutex>
#include <string>

namespace bench {

// Relates a figure of a benchmark at each size to the same figure at the first size measured
// in the run: a benchmark registers its sizes in ascending order and reports, at each, the
// counter `<counter>_vs_first` (1 at the first size; 2 when twice as large).
//
//   reportGrowth(state, "add media", "ns/op", nanosecondsPerCommand);
inline void reportGrowth(benchmark::State& state, std::string const& family,
                         std::string const& counter, double value) {
  static std::mutex mutex;
  static std::map<std::string, double> firsts;
  std::lock_guard<std::mutex> const lock(mutex);
  auto const first = firsts.try_emplace(family + "/" + counter, value).first->second;
  state.counters[counter + "_vs_first"] = value / first;
}

}  // namespace bench
