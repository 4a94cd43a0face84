// The project lock and change notification, uncontended: what every model accessor and every
// edit pays. `std::shared_mutex` is the baseline for the read lock.
#include <benchmark/benchmark.h>

#include <memory>
#include <shared_mutex>
#include <vector>

#include "orvanta/model/Observer.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/Subject.h"

namespace {

using Orvanta::ReadWriteMutex;

void BM_SharedMutexReadLock(benchmark::State& state) {
  std::shared_mutex mutex;
  for (auto _ : state) {
    std::shared_lock<std::shared_mutex> lock(mutex);
    benchmark::DoNotOptimize(&lock);
  }
}
BENCHMARK(BM_SharedMutexReadLock);

void BM_ReadLock(benchmark::State& state) {
  ReadWriteMutex mutex;
  for (auto _ : state) {
    ReadWriteMutex::ScopedReadLock lock(mutex);
    benchmark::DoNotOptimize(&lock);
  }
}
BENCHMARK(BM_ReadLock);

void BM_SharedMutexWriteLock(benchmark::State& state) {
  std::shared_mutex mutex;
  for (auto _ : state) {
    std::unique_lock<std::shared_mutex> lock(mutex);
    benchmark::DoNotOptimize(&lock);
  }
}
BENCHMARK(BM_SharedMutexWriteLock);

void BM_WriteLock(benchmark::State& state) {
  ReadWriteMutex mutex;
  for (auto _ : state) {
    ReadWriteMutex::ScopedWriteLock lock(mutex);
    benchmark::DoNotOptimize(&lock);
  }
}
BENCHMARK(BM_WriteLock);

// A read nested in the writer's lock, as accessors called inside a command take it.
void BM_ReadLockInsideWriteLock(benchmark::State& state) {
  ReadWriteMutex mutex;
  ReadWriteMutex::ScopedWriteLock write(mutex);
  for (auto _ : state) {
    ReadWriteMutex::ScopedReadLock lock(mutex);
    benchmark::DoNotOptimize(&lock);
  }
}
BENCHMARK(BM_ReadLockInsideWriteLock);

class Sink : public Orvanta::Observer {
 public:
  void observerUpdate() override { benchmark::ClobberMemory(); }
};

// `notify` outside any delay, with 0, 1 and 10 observers attached.
void BM_Notify(benchmark::State& state) {
  Orvanta::Subject subject;
  std::vector<std::unique_ptr<Sink>> observers;
  for (int i = 0; i < state.range(0); ++i) {
    observers.push_back(std::make_unique<Sink>());
    subject.attach(observers.back().get());
  }
  for (auto _ : state) {
    subject.notify();
  }
  for (auto const& observer : observers) {
    subject.detach(observer.get());
  }
}
BENCHMARK(BM_Notify)->Arg(0)->Arg(1)->Arg(10);

}  // namespace
