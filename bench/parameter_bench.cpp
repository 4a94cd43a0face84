// The value of a step parameter at a time, and setting a keyframe, on parameters of 10, 1,000
// and 100,000 keyframes; against the same lookups and insertions in a plain std::map (same key
// order) guarded by a std::shared_mutex. Both should grow with the logarithm of the number of
// keyframes. Times are asked for in two orders: scattered (every lookup a fresh walk through
// memory) and as a renderer asks, frame after frame along the timeline.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <shared_mutex>
#include <vector>

#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/detail/TimeOrder.h"

namespace {

using Orvanta::LeftParameter;
using Orvanta::RationalTime;
using Orvanta::ReadWriteMutex;

class Project : public Orvanta::ThreadSafe {
 public:
  ReadWriteMutex* mutex() const override { return &mutex_; }

 private:
  mutable ReadWriteMutex mutex_;
};

// Keyframes stand at the even times 0, 2, ..., 2 * (count - 1), with the value i at time 2i.
std::shared_ptr<LeftParameter<int>> makeParameter(std::shared_ptr<Project> const& project,
                                                  int count) {
  auto parameter = std::make_shared<LeftParameter<int>>(project, "level", nullptr);
  for (int i = 0; i < count; ++i) {
    parameter->setKeyFrame(2 * i, i, 0);
  }
  return parameter;
}

// Odd times between the keyframes: scattered, or ascending along the timeline.
std::vector<RationalTime> oddTimes(int count, bool scattered) {
  std::vector<RationalTime> times;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> index(0, count - 1);
  int const size = scattered ? 4096 : count;
  for (int i = 0; i < size; ++i) {
    times.emplace_back(2 * (scattered ? index(random) : i) + 1, 1);
  }
  return times;
}

void ValueAtTime(benchmark::State& state, bool scattered) {
  int const count = static_cast<int>(state.range(0));
  auto const project = std::make_shared<Project>();
  auto const parameter = makeParameter(project, count);
  auto const times = oddTimes(count, scattered);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(parameter->valueAtTime(times[next]));
    next = next + 1 == times.size() ? 0 : next + 1;
  }
}
BENCHMARK_CAPTURE(ValueAtTime, scattered, true)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(ValueAtTime, along, false)->Arg(10)->Arg(1000)->Arg(100000);

// Sets a keyframe between two others (timed) and removes it again (not timed), so the size
// stays; under the write lock, as commands run.
void SetKeyFrame(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  auto const project = std::make_shared<Project>();
  auto const parameter = makeParameter(project, count);
  auto const times = oddTimes(count, true);
  ReadWriteMutex::ScopedWriteLock write(*project->mutex());
  std::size_t next = 0;
  for (auto _ : state) {
    auto const start = std::chrono::steady_clock::now();
    parameter->setKeyFrame(times[next], 1, 0);
    auto const stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    parameter->removeKeyFrame(times[next]);
    next = next + 1 == times.size() ? 0 : next + 1;
  }
}
BENCHMARK(SetKeyFrame)->Arg(10)->Arg(1000)->Arg(100000)->UseManualTime();

// Baseline: the ordered map alone, under a standard reader-writer mutex.
struct PlainMap {
  std::map<RationalTime, std::shared_ptr<int>, Orvanta::detail::TimeOrder> keyFrames;
  mutable std::shared_mutex mutex;

  explicit PlainMap(int count) {
    for (int i = 0; i < count; ++i) {
      keyFrames.emplace(RationalTime(2 * i, 1), std::make_shared<int>(i));
    }
  }
  int valueAtTime(RationalTime time) const {
    std::shared_lock lock(mutex);
    auto const next = keyFrames.lower_bound(time);
    return *std::prev(next)->second;
  }
};

void BaselineMapLookup(benchmark::State& state, bool scattered) {
  int const count = static_cast<int>(state.range(0));
  PlainMap const map(count);
  auto const times = oddTimes(count, scattered);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.valueAtTime(times[next]));
    next = next + 1 == times.size() ? 0 : next + 1;
  }
}
BENCHMARK_CAPTURE(BaselineMapLookup, scattered, true)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(BaselineMapLookup, along, false)->Arg(10)->Arg(1000)->Arg(100000);

void BaselineMapInsert(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  PlainMap map(count);
  auto const times = oddTimes(count, true);
  std::size_t next = 0;
  for (auto _ : state) {
    auto const start = std::chrono::steady_clock::now();
    {
      std::unique_lock lock(map.mutex);
      map.keyFrames.emplace(times[next], std::make_shared<int>(1));
    }
    auto const stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    map.keyFrames.erase(times[next]);
    next = next + 1 == times.size() ? 0 : next + 1;
  }
}
BENCHMARK(BaselineMapInsert)->Arg(10)->Arg(1000)->Arg(100000)->UseManualTime();

}  // namespace
