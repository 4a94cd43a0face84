// Keyframed parameters against plain standard containers, each benchmark with its baseline
// measured in the same run:
//   - the value at a time of a step parameter (LeftParameter<int>) and of an interpolating one
//     (InterpolatingParam<double>, as effects and media use), with times asked for scattered
//     (every lookup a fresh walk through memory) and along the timeline, as a renderer asks;
//     baseline: a std::map with the same key order under a std::shared_mutex;
//   - setting a keyframe and removing it again, under the write lock as commands run;
//   - the memory of a keyframe of a double parameter, counted by this program's allocation
//     functions, against a std::map entry of the same time and value;
//   - the memory and the allocations per parameter of the built-in generic effects.
// The lookups should grow with the logarithm of the number of keyframes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

#include "Comparison.h"
#include "orvanta/effects/library/EffectLibrary.h"
#include "orvanta/effects/library/GenericEffect.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/detail/TimeOrder.h"

// ---- Allocation counting: every allocation of this program is counted, with its size.

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> allocationCount{0};

// The size is kept in front of the block, in a header that keeps the block's alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* countedAllocate(std::size_t size) {
  void* const raw = std::malloc(size + kHeader);
  if (raw == nullptr) {
    throw std::bad_alloc();
  }
  *static_cast<std::size_t*>(raw) = size;
  liveBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  return static_cast<char*>(raw) + kHeader;
}

void countedFree(void* block) noexcept {
  if (block == nullptr) {
    return;
  }
  char* const raw = static_cast<char*>(block) - kHeader;
  liveBytes.fetch_sub(static_cast<long long>(*reinterpret_cast<std::size_t*>(raw)),
                      std::memory_order_relaxed);
  std::free(raw);
}

// Live bytes and allocations made since construction.
class AllocationCount {
 public:
  AllocationCount()
      : bytes_(liveBytes.load(std::memory_order_relaxed)),
        allocations_(allocationCount.load(std::memory_order_relaxed)) {}
  long long bytes() const { return liveBytes.load(std::memory_order_relaxed) - bytes_; }
  long long allocations() const {
    return allocationCount.load(std::memory_order_relaxed) - allocations_;
  }

 private:
  long long bytes_;
  long long allocations_;
};

}  // namespace

void* operator new(std::size_t size) {
  return countedAllocate(size);
}
void* operator new[](std::size_t size) {
  return countedAllocate(size);
}
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
  try {
    return countedAllocate(size);
  } catch (std::bad_alloc const&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* block) noexcept {
  countedFree(block);
}
void operator delete[](void* block) noexcept {
  countedFree(block);
}
void operator delete(void* block, std::size_t) noexcept {
  countedFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  countedFree(block);
}
void operator delete(void* block, std::nothrow_t const&) noexcept {
  countedFree(block);
}
void operator delete[](void* block, std::nothrow_t const&) noexcept {
  countedFree(block);
}

namespace {

using Orvanta::InterpolatingParam;
using Orvanta::LeftParameter;
using Orvanta::RationalTime;
using Orvanta::ReadWriteMutex;
using TimeOrder = Orvanta::detail::TimeOrder;

class Project : public Orvanta::ThreadSafe {
 public:
  ReadWriteMutex* mutex() const override { return &mutex_; }

 private:
  mutable ReadWriteMutex mutex_;
};

// Keyframes stand at the even times 0, 2, ..., 2 * (count - 1), with the value i at time 2i.
template <typename Parameter>
std::shared_ptr<Parameter> makeParameter(std::shared_ptr<Project> const& project, int count) {
  auto parameter = std::make_shared<Parameter>(project, "level", nullptr);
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

// The baseline store: the same times and values in an ordered map under a standard
// reader-writer mutex; a value between two keyframes is the step or the straight-line blend.
template <typename T>
class PlainMap {
 public:
  explicit PlainMap(int count) {
    for (int i = 0; i < count; ++i) {
      keyFrames_.emplace(RationalTime(2 * i, 1), static_cast<T>(i));
    }
  }

  T stepValueAtTime(RationalTime time) const {
    std::shared_lock lock(mutex_);
    auto const next = keyFrames_.upper_bound(time);
    return next == keyFrames_.begin() ? next->second : std::prev(next)->second;
  }

  T linearValueAtTime(RationalTime time) const {
    std::shared_lock lock(mutex_);
    auto const next = keyFrames_.lower_bound(time);
    if (next == keyFrames_.begin()) {
      return next->second;
    }
    if (next == keyFrames_.end()) {
      return std::prev(next)->second;
    }
    auto const previous = std::prev(next);
    if (!keyFrames_.key_comp()(time, next->first)) {
      return next->second;
    }
    double const start = previous->first.asDouble();
    double const end = next->first.asDouble();
    return previous->second +
           (next->second - previous->second) * (time.asDouble() - start) / (end - start);
  }

  void insert(RationalTime time, T value) {
    std::unique_lock lock(mutex_);
    keyFrames_.emplace(time, value);
  }
  void erase(RationalTime time) {
    std::unique_lock lock(mutex_);
    keyFrames_.erase(time);
  }

 private:
  std::map<RationalTime, T, TimeOrder> keyFrames_;
  mutable std::shared_mutex mutex_;
};

// Each iteration asks for a batch of times of the list, going on where the last one stopped.
constexpr int kBatch = 1024;

class TimeCursor {
 public:
  explicit TimeCursor(std::vector<RationalTime> times) : times_(std::move(times)) {}

  template <typename Visit>
  void batch(Visit const& visit) {
    for (int i = 0; i < kBatch; ++i) {
      visit(times_[next_]);
      next_ = next_ + 1 == times_.size() ? 0 : next_ + 1;
    }
  }

 private:
  std::vector<RationalTime> times_;
  std::size_t next_ = 0;
};

void StepValueAtTime(benchmark::State& state, bool scattered) {
  int const count = static_cast<int>(state.range(0));
  auto const project = std::make_shared<Project>();
  auto const parameter = makeParameter<LeftParameter<int>>(project, count);
  PlainMap<int> const baseline(count);
  TimeCursor measuredTimes(oddTimes(count, scattered));
  TimeCursor baselineTimes(oddTimes(count, scattered));
  bench::compare(
      state, kBatch, 0,
      [&] {
        measuredTimes.batch(
            [&](RationalTime time) { benchmark::DoNotOptimize(parameter->valueAtTime(time)); });
      },
      [&] {
        baselineTimes.batch(
            [&](RationalTime time) { benchmark::DoNotOptimize(baseline.stepValueAtTime(time)); });
      });
}
BENCHMARK_CAPTURE(StepValueAtTime, scattered, true)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime();
BENCHMARK_CAPTURE(StepValueAtTime, along, false)->Arg(10)->Arg(1000)->Arg(100000)->UseManualTime();

void InterpolatedValueAtTime(benchmark::State& state, bool scattered) {
  int const count = static_cast<int>(state.range(0));
  auto const project = std::make_shared<Project>();
  auto const parameter = makeParameter<InterpolatingParam<double>>(project, count);
  PlainMap<double> const baseline(count);
  TimeCursor measuredTimes(oddTimes(count, scattered));
  TimeCursor baselineTimes(oddTimes(count, scattered));
  if (parameter->valueAtTime(RationalTime(3)) != baseline.linearValueAtTime(RationalTime(3))) {
    state.SkipWithError("the parameter and the baseline blend differently");
    return;
  }
  bench::compare(
      state, kBatch, 0,
      [&] {
        measuredTimes.batch(
            [&](RationalTime time) { benchmark::DoNotOptimize(parameter->valueAtTime(time)); });
      },
      [&] {
        baselineTimes.batch(
            [&](RationalTime time) { benchmark::DoNotOptimize(baseline.linearValueAtTime(time)); });
      });
}
// Goals: at most 1.2 times the map at scattered times (a scrubbing user's reads), at most the
// map's time along the timeline (playback).
BENCHMARK_CAPTURE(InterpolatedValueAtTime, scattered, true)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime();
BENCHMARK_CAPTURE(InterpolatedValueAtTime, along, false)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime();

// Sets a keyframe between two others and removes it again, so the size stays: an edit and its
// undo, under the write lock as commands run.
void SetAndRemoveKeyFrame(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  auto const project = std::make_shared<Project>();
  auto const parameter = makeParameter<LeftParameter<int>>(project, count);
  PlainMap<int> baseline(count);
  TimeCursor measuredTimes(oddTimes(count, true));
  TimeCursor baselineTimes(oddTimes(count, true));
  ReadWriteMutex::ScopedWriteLock write(*project->mutex());
  bench::compare(
      state, kBatch, 0,
      [&] {
        measuredTimes.batch([&](RationalTime time) {
          parameter->setKeyFrame(time, 1, 0);
          parameter->removeKeyFrame(time);
        });
      },
      [&] {
        baselineTimes.batch([&](RationalTime time) {
          baseline.insert(time, 1);
          baseline.erase(time);
        });
      });
}
BENCHMARK(SetAndRemoveKeyFrame)->Arg(10)->Arg(1000)->Arg(100000)->UseManualTime();

// ---- Memory

// The bytes that `count` keyframes add to a double parameter, per keyframe, beside an entry of
// a std::map from time to double. Counters: bytes/keyframe, baseline_bytes/keyframe and
// ratio; allocations/keyframe likewise.
void BytesPerKeyFrame(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  auto const project = std::make_shared<Project>();
  double bytes = 0;
  double allocated = 0;
  double baselineBytes = 0;
  double baselineAllocated = 0;
  for (auto _ : state) {
    auto const parameter = std::make_shared<InterpolatingParam<double>>(project, "level", nullptr);
    AllocationCount const own;
    for (int i = 0; i < count; ++i) {
      parameter->setKeyFrame(2 * i, 0.5 * i, 0);
    }
    bytes = static_cast<double>(own.bytes()) / count;
    allocated = static_cast<double>(own.allocations()) / count;

    std::map<RationalTime, double, TimeOrder> baseline;
    AllocationCount const base;
    for (int i = 0; i < count; ++i) {
      baseline.emplace(RationalTime(2 * i, 1), 0.5 * i);
    }
    baselineBytes = static_cast<double>(base.bytes()) / count;
    baselineAllocated = static_cast<double>(base.allocations()) / count;
  }
  state.counters["bytes/keyframe"] = bytes;
  state.counters["baseline_bytes/keyframe"] = baselineBytes;
  state.counters["ratio"] = bytes / baselineBytes;
  state.counters["allocations/keyframe"] = allocated;
  state.counters["baseline_allocations/keyframe"] = baselineAllocated;
}
BENCHMARK(BytesPerKeyFrame)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every effect of the built-in catalogue, made once: bytes and allocations per parameter over
// all of them, and the least and most allocations per parameter of one effect.
// Baseline: the same parameters as bare InterpolatingParam<double> with one keyframe.
void GenericEffectFootprint(benchmark::State& state) {
  auto const project = std::make_shared<Project>();
  Orvanta::EffectLibrary const& library = *Orvanta::EffectLibrary::instance();
  std::set<std::string> names;
  for (auto const* category :
       {&library.visualTransitions(), &library.sourceOverlays(), &library.visualEffects(),
        &library.visualGenerators(), &library.screenRecordingEffects(), &library.audioEffects(),
        &library.cursorEffects(), &library.clickEffects()}) {
    names.insert(category->begin(), category->end());
  }
  double bytes = 0;
  double allocated = 0;
  double parameters = 0;
  double fewest = 1e9;
  double most = 0;
  double baselineBytes = 0;
  for (auto _ : state) {
    bytes = allocated = parameters = baselineBytes = 0;
    for (std::string const& name : names) {
      AllocationCount const own;
      auto const effect = std::make_shared<Orvanta::GenericEffect>(name, project);
      int const count = effect->numParameters();
      if (count == 0) {
        continue;
      }
      bytes += static_cast<double>(own.bytes());
      allocated += static_cast<double>(own.allocations());
      parameters += count;
      double const perParameter = static_cast<double>(own.allocations()) / count;
      fewest = std::min(fewest, perParameter);
      most = std::max(most, perParameter);
    }
    std::vector<std::shared_ptr<InterpolatingParam<double>>> bare;
    bare.reserve(static_cast<std::size_t>(parameters));
    AllocationCount const base;
    for (int i = 0; i < parameters; ++i) {
      bare.push_back(std::make_shared<InterpolatingParam<double>>(project, "intensity", nullptr));
      bare.back()->setKeyFrame(0, 1.0, 0);
    }
    baselineBytes = static_cast<double>(base.bytes());
  }
  state.counters["parameters"] = parameters;
  state.counters["bytes/parameter"] = bytes / parameters;
  state.counters["allocations/parameter"] = allocated / parameters;
  state.counters["fewest_allocations/parameter"] = fewest;
  state.counters["most_allocations/parameter"] = most;
  state.counters["baseline_bytes/parameter"] = baselineBytes / parameters;
  state.counters["ratio"] = bytes / baselineBytes;
}
BENCHMARK(GenericEffectFootprint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
