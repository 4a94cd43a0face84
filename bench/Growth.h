#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <mutex>
#include <string>

namespace bench {

// Relates a figure of a benchmark at each size (its first argument) to the same figure at the
// smallest size measured so far in the run: a benchmark registers its sizes in ascending order
// and reports, at each, the counter `<counter>_vs_first` (1 at the smallest size; 2 when
// twice as large). A size's latest run is the one kept, so the runs that Google Benchmark
// makes to choose an iteration count do not count.
//
//   reportGrowth(state, "add media", "ns/op", nanosecondsPerCommand);
inline void reportGrowth(benchmark::State& state, std::string const& family,
                         std::string const& counter, double value) {
  static std::mutex mutex;
  static std::map<std::string, std::map<long long, double>> figures;
  std::lock_guard<std::mutex> const lock(mutex);
  auto& sizes = figures[family + "/" + counter];
  sizes[state.range(0)] = value;
  state.counters[counter + "_vs_first"] = value / sizes.begin()->second;
}

}  // namespace bench
