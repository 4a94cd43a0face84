#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>

namespace bench {

// Runs the measured code and its baseline alternately within one benchmark, so that both see
// the same machine load, and reports their ratio. Each iteration calls `measured` and
// `baseline` once each (which one goes first alternates); each call performs `operations`
// operations of `bytes` bytes in all (0 when bytes mean nothing). Register the benchmark with
// UseManualTime(): the iteration time is the measured side's. `reset`, when given, runs after
// each pair untimed (to take back what both sides added). Counters:
//   ns/op, baseline_ns/op   time per operation of each side;
//   MB/s, baseline_MB/s     throughput of each side (only when `bytes` is not 0);
//   ratio                   measured time / baseline time: 1.5 is one and a half times slower
//                           (the counter BaselineRatio.h reports for benchmarks on several
//                           threads, whose baseline runs as a benchmark of its own).
template <typename Measured, typename Baseline, typename Reset>
void compare(benchmark::State& state, double operations, double bytes, Measured&& measured,
             Baseline&& baseline, Reset&& reset) {
  using Clock = std::chrono::steady_clock;
  double measuredSeconds = 0;
  double baselineSeconds = 0;
  bool measuredFirst = true;
  for (auto _ : state) {
    double own = 0;
    double base = 0;
    for (int side = 0; side < 2; ++side) {
      bool const runMeasured = (side == 0) == measuredFirst;
      auto const start = Clock::now();
      if (runMeasured) {
        measured();
      } else {
        baseline();
      }
      double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
      (runMeasured ? own : base) = seconds;
    }
    measuredFirst = !measuredFirst;
    reset();
    state.SetIterationTime(own);
    measuredSeconds += own;
    baselineSeconds += base;
  }
  double const count = static_cast<double>(state.iterations());
  if (count == 0 || measuredSeconds == 0 || baselineSeconds == 0) {
    return;
  }
  state.counters["ns/op"] = measuredSeconds / count / operations * 1e9;
  state.counters["baseline_ns/op"] = baselineSeconds / count / operations * 1e9;
  if (bytes != 0) {
    state.counters["MB/s"] = bytes * count / measuredSeconds / 1e6;
    state.counters["baseline_MB/s"] = bytes * count / baselineSeconds / 1e6;
  }
  state.counters["ratio"] = measuredSeconds / baselineSeconds;
}

template <typename Measured, typename Baseline>
void compare(benchmark::State& state, double operations, double bytes, Measured&& measured,
             Baseline&& baseline) {
  compare(state, operations, bytes, std::forward<Measured>(measured),
          std::forward<Baseline>(baseline), [] {});
}

}  // namespace bench
