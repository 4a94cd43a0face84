// The value of an interpolating parameter (InterpolatingParam<double>) with 10,000 keyframes,
// asked for as a renderer asks, frame after frame along the timeline, between keyframes so
// that every answer blends two of them, under one read lock. Baseline: the neighbours found in
// a std::map<long long, double> of the same keyframes and blended linearly, under a
// std::shared_mutex. Also with 1, 2, 4 and 8 threads reading the same parameter at once
// (items per second: all threads together).
//
// Goals: at most 1.5 times the baseline, and eight threads at least five times as many items
// per second as one. Reads in playback order find their span where the thread's previous read
// left off; the same times in a shuffled order, beside the baseline read in that order, show
// what a read costs without that help.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <shared_mutex>
#include <string>
#include <vector>

#include "BaselineRatio.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"

namespace {

using Orvanta::InterpolatingParam;
using Orvanta::RationalTime;
using Orvanta::ReadWriteMutex;

constexpr int kKeyFrames = 10000;

class Project : public Orvanta::ThreadSafe {
 public:
  ReadWriteMutex* mutex() const override { return &mutex_; }

 private:
  mutable ReadWriteMutex mutex_;
};

// Keyframes stand at the even times 0, 2, ..., with the value i at time 2i; the times asked
// for are the odd ones between them, ascending.
struct Objects {
  std::shared_ptr<Project> project = std::make_shared<Project>();
  std::shared_ptr<InterpolatingParam<double>> parameter =
      std::make_shared<InterpolatingParam<double>>(project, "opacity", nullptr);
  std::map<long long, double> plain;
  mutable std::shared_mutex mutex;
  std::vector<RationalTime> times;
  std::vector<long long> plainTimes;
  std::vector<RationalTime> shuffledTimes;
  std::vector<long long> shuffledPlainTimes;

  Objects() {
    for (int i = 0; i < kKeyFrames; ++i) {
      parameter->setKeyFrame(RationalTime(2 * i), static_cast<double>(i), RationalTime(0));
      plain.emplace(2 * i, static_cast<double>(i));
    }
    for (int i = 0; i + 1 < kKeyFrames; ++i) {
      times.emplace_back(2 * i + 1, 1);
      plainTimes.push_back(2 * i + 1);
    }
    shuffledPlainTimes = plainTimes;
    std::shuffle(shuffledPlainTimes.begin(), shuffledPlainTimes.end(), std::mt19937(58));
    for (long long const time : shuffledPlainTimes) {
      shuffledTimes.emplace_back(time);
    }
  }

  double plainValueAtTime(long long time) const {
    std::shared_lock lock(mutex);
    auto const next = plain.lower_bound(time);
    auto const previous = std::prev(next);
    auto const from = static_cast<double>(previous->first);
    double const t = (static_cast<double>(time) - from) / (static_cast<double>(next->first) - from);
    return previous->second + (next->second - previous->second) * t;
  }
};

Objects const& objects() {
  static Objects const* const made = new Objects();
  return *made;
}

void readPlainMap(benchmark::State& state, std::vector<long long> const& times,
                  std::string const& baseline) {
  Objects const& o = objects();
  std::size_t next = 0;
  bench::Stopwatch const watch;
  for (auto _ : state) {
    benchmark::DoNotOptimize(o.plainValueAtTime(times[next]));
    next = next + 1 == times.size() ? 0 : next + 1;
  }
  bench::recordBaseline(state, baseline, watch);
}

void readParameter(benchmark::State& state, std::vector<RationalTime> const& times,
                   std::string const& baseline) {
  Objects const& o = objects();
  std::size_t next = 0;
  bench::Stopwatch const watch;
  for (auto _ : state) {
    benchmark::DoNotOptimize(o.parameter->valueAtTime(times[next]));
    next = next + 1 == times.size() ? 0 : next + 1;
  }
  bench::reportAgainst(state, baseline, watch);
}

void BM_PlainMapValueAtTime(benchmark::State& state) {
  readPlainMap(state, objects().plainTimes, "value at a time");
}

void BM_InterpolatingValueAtTime(benchmark::State& state) {
  readParameter(state, objects().times, "value at a time");
}

void BM_PlainMapValueAtShuffledTime(benchmark::State& state) {
  readPlainMap(state, objects().shuffledPlainTimes, "value at a shuffled time");
}

void BM_InterpolatingValueAtShuffledTime(benchmark::State& state) {
  readParameter(state, objects().shuffledTimes, "value at a shuffled time");
}

// Each thread count runs beside its own baseline, so that a ratio compares two runs made under
// the same conditions (a run at eight threads slows the single-threaded run that follows it).
BENCHMARK(BM_PlainMapValueAtTime)->Threads(1)->UseRealTime();
BENCHMARK(BM_InterpolatingValueAtTime)->Threads(1)->UseRealTime();
BENCHMARK(BM_PlainMapValueAtTime)->Threads(2)->UseRealTime();
BENCHMARK(BM_InterpolatingValueAtTime)->Threads(2)->UseRealTime();
BENCHMARK(BM_PlainMapValueAtTime)->Threads(4)->UseRealTime();
BENCHMARK(BM_InterpolatingValueAtTime)->Threads(4)->UseRealTime();
BENCHMARK(BM_PlainMapValueAtTime)->Threads(8)->UseRealTime();
BENCHMARK(BM_InterpolatingValueAtTime)->Threads(8)->UseRealTime();
BENCHMARK(BM_PlainMapValueAtShuffledTime)->Threads(1)->UseRealTime();
BENCHMARK(BM_InterpolatingValueAtShuffledTime)->Threads(1)->UseRealTime();

}  // namespace
