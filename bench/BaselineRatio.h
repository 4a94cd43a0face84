#pragma once

// Puts each benchmark beside a baseline measured in the same run: a baseline records its wall
// time per iteration under a name, and a benchmark measured after it reports the counter
// "ratio", its own time per iteration divided by the baseline's (below 1: faster). With
// threads each thread's own time counts, so the ratio is also the baseline's throughput over
// the benchmark's. A baseline is registered before the benchmarks compared with it; names
// carry the thread count, so each count meets its own baseline.
//
//   void BM_Mine(benchmark::State& state) {
//     Stopwatch const watch;
//     for (auto _ : state) { ... }
//     reportAgainst(state, "read lock", watch);
//   }

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace bench {

class Stopwatch {
 public:
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

namespace detail {

inline std::mutex& baselinesMutex() {
  static std::mutex mutex;
  return mutex;
}

inline std::map<std::string, double>& baselines() {
  static std::map<std::string, double> times;
  return times;
}

inline std::string keyOf(benchmark::State const& state, std::string const& baseline) {
  return baseline + "/threads:" + std::to_string(state.threads());
}

inline double perIteration(benchmark::State const& state, Stopwatch const& watch) {
  return watch.seconds() / static_cast<double>(state.iterations());
}

}  // namespace detail

// Records the calling benchmark as the baseline `name`; its items per second are counted.
inline void recordBaseline(benchmark::State& state, std::string const& name,
                           Stopwatch const& watch) {
  double const time = detail::perIteration(state, watch);
  state.SetItemsProcessed(state.iterations());
  state.counters["ratio"] = benchmark::Counter(1.0, benchmark::Counter::kAvgThreads);
  if (state.thread_index() == 0) {
    std::lock_guard<std::mutex> const lock(detail::baselinesMutex());
    detail::baselines()[detail::keyOf(state, name)] = time;
  }
}

// Reports the calling benchmark's time per iteration over that of the baseline `name`.
inline void reportAgainst(benchmark::State& state, std::string const& name,
                          Stopwatch const& watch) {
  double const time = detail::perIteration(state, watch);
  state.SetItemsProcessed(state.iterations());
  std::lock_guard<std::mutex> const lock(detail::baselinesMutex());
  auto const baseline = detail::baselines().find(detail::keyOf(state, name));
  if (baseline == detail::baselines().end()) {
    state.SkipWithError(("no baseline \"" + name + "\" measured before").c_str());
    return;
  }
  state.counters["ratio"] =
      benchmark::Counter(time / baseline->second, benchmark::Counter::kAvgThreads);
}

}  // namespace bench
