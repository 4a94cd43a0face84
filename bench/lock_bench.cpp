// The project lock and change notification: what every model accessor and every edit pays.
// Each benchmark prints its "ratio" to a baseline measured before it in the same run: the
// standard reader-writer mutex (`std::shared_mutex`) for the locks, calling the observers
// directly for notification.
//
// Uncontended: one thread takes and releases the lock, directly, through the read-lock guard
// of model objects (from the project's weak pointer), and nested in a guard it already holds.
//
// Threads: 1, 2, 4 and 8 threads read the same project at once, with no work inside the lock
// and with about 95 ns of it; items per second is the throughput of all threads together.
// "WeakLockPerRead" shows what keeping the project alive with its reference count on every
// read would cost beside the standard mutex.
//
// "Previous": the read of a model accessor as this library took it before the guard, measured
// in the same run (uncontended and threaded): the project locked from its weak pointer only to
// find its lock and let go at once, then a lock whose read path takes an internal std::mutex on
// entry and on release and keeps the reading threads in one shared vector.
//
// Writer's wait: how long a command waits for the project's write lock while 1, 4 or 8 threads
// read the same project as a host's views do: each thread takes the guard of model objects from
// the project's weak pointer, holds it for about 2 us of work (1.6 to 2.4), lets go for 1 to
// 2 us, and again, each length drawn anew, so that the threads' guards overlap and drift
// against each other. The benchmark's thread runs commands: it asks for the write lock, holds
// it for about 1 us, lets go and sleeps 20 us (80 to 100 in fact, with the kernel's timer
// slack), 10,000 times. Counters: the median, 99th percentile and longest wait, from the
// request to the acquisition, in microseconds ("wait_p50_us", "wait_p99_us", "wait_max_us"); no
// ratio. A new reader joins readers already inside while a writer waits, so the wait grows with
// overlapping readers. Goal: a command waits for the guards it meets, not for readers that keep
// coming; a change of the read path must not lengthen the wait, and a change of admission
// should shorten its tail. The readers spin: give the run a core for each reader and one for
// the commands.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BaselineRatio.h"
#include "orvanta/model/Observer.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/ThreadSafe.h"

namespace {

using Orvanta::ProjectReadLock;
using Orvanta::ReadWriteMutex;
using Orvanta::ThreadSafe;

class Project : public ThreadSafe {
 public:
  ReadWriteMutex* mutex() const override { return &mutex_; }

 private:
  mutable ReadWriteMutex mutex_;
};

// The read path of the previous project lock, which is all that readers take (its checks for
// writers stay, though none comes).
class PreviousLock {
 public:
  void lockRead(std::thread::id reader) {
    std::lock_guard<std::mutex> const lock(guard_);
    if (state_ < 0 && owner_ == reader) {
      --state_;
      return;
    }
    for (auto& entry : readLocks_) {
      if (entry.first == reader) {
        ++entry.second;
        ++state_;
        return;
      }
    }
    readLocks_.emplace_back(reader, 1);
    ++state_;
  }

  void unlock(std::thread::id reader) {
    std::lock_guard<std::mutex> const lock(guard_);
    --state_;
    for (auto entry = readLocks_.begin(); entry != readLocks_.end(); ++entry) {
      if (entry->first == reader) {
        if (--entry->second == 0) {
          *entry = readLocks_.back();
          readLocks_.pop_back();
        }
        break;
      }
    }
    if (waitingWriters_ > 0) {
      if (state_ == 0) {
        writers_.notify_one();
      }
    } else if (waitingReaders_ > 0) {
      readers_.notify_all();
    }
  }

 private:
  std::mutex guard_;
  std::condition_variable writers_;
  std::condition_variable readers_;
  std::thread::id owner_;
  int state_ = 0;
  int waitingWriters_ = 0;
  int waitingReaders_ = 0;
  std::vector<std::pair<std::thread::id, int>> readLocks_;
};

struct PreviousProject {
  mutable PreviousLock lock;
};

// The previous read of an accessor: the lock found through the project, which is let go of
// before the lock is taken.
class PreviousRead {
 public:
  explicit PreviousRead(std::weak_ptr<PreviousProject const> const& project)
      : lock_(&lockOf(project)), reader_(std::this_thread::get_id()) {
    lock_->lockRead(reader_);
  }
  ~PreviousRead() { lock_->unlock(reader_); }
  PreviousRead(PreviousRead const&) = delete;
  PreviousRead& operator=(PreviousRead const&) = delete;

 private:
  static PreviousLock& lockOf(std::weak_ptr<PreviousProject const> const& project) {
    std::shared_ptr<PreviousProject const> const owner = project.lock();
    if (owner == nullptr) {
      std::abort();
    }
    return owner->lock;
  }

  PreviousLock* lock_;
  std::thread::id reader_;
};

// What the threads read: one project and a model object's weak pointer to it, the standard
// mutex, and a project of the previous lock with its weak pointer.
struct Shared {
  std::shared_ptr<Project> project = std::make_shared<Project>();
  std::weak_ptr<ThreadSafe const> handle = project;
  std::shared_mutex standard;
  std::shared_ptr<PreviousProject> previous = std::make_shared<PreviousProject>();
  std::weak_ptr<PreviousProject const> previousHandle = previous;
};

Shared& shared() {
  static Shared* const objects = new Shared();
  return *objects;
}

void work(int steps) {
  std::uint64_t value = 1;
  for (int i = 0; i < steps; ++i) {
    value = value * 6364136223846793005ULL + 1442695040888963407ULL;
    benchmark::DoNotOptimize(value);
  }
}

// How many steps of `work` take about `nanoseconds` on this machine, measured once on calls
// of a similar length.
int stepsFor(std::int64_t nanoseconds) {
  if (nanoseconds == 0) {
    return 0;
  }
  constexpr int kTrialSteps = 128;
  // The fastest of several rounds: the first ones may run before the processor's clock is up.
  static double const perCall = [] {
    constexpr int kCalls = 1 << 16;
    double fastest = 1;
    for (int round = 0; round < 8; ++round) {
      bench::Stopwatch const watch;
      for (int call = 0; call < kCalls; ++call) {
        work(kTrialSteps);
      }
      fastest = std::min(fastest, watch.seconds());
    }
    return fastest * 1e9 / kCalls;
  }();
  return static_cast<int>(static_cast<double>(nanoseconds) * kTrialSteps / perCall + 0.5);
}

// The work inside the lock of the threaded benchmarks: none, or about 95 ns.
constexpr std::int64_t kWorkNanoseconds = 95;

// ---- Uncontended

void BM_SharedMutexReadLock(benchmark::State& state) {
  std::shared_mutex mutex;
  bench::Stopwatch const watch;
  for (auto _ : state) {
    std::shared_lock<std::shared_mutex> lock(mutex);
    benchmark::DoNotOptimize(&lock);
  }
  bench::recordBaseline(state, "read lock", watch);
}
BENCHMARK(BM_SharedMutexReadLock);

void BM_ReadLock(benchmark::State& state) {
  ReadWriteMutex mutex;
  bench::Stopwatch const watch;
  for (auto _ : state) {
    ReadWriteMutex::ScopedReadLock lock(mutex);
    benchmark::DoNotOptimize(&lock);
  }
  bench::reportAgainst(state, "read lock", watch);
}
BENCHMARK(BM_ReadLock);

// The guard of model objects, from a weak pointer to the project.
void BM_ProjectReadLock(benchmark::State& state) {
  auto const project = std::make_shared<Project>();
  std::weak_ptr<ThreadSafe const> const handle = project;
  bench::Stopwatch const watch;
  for (auto _ : state) {
    ProjectReadLock lock(handle);
    benchmark::DoNotOptimize(&lock);
  }
  bench::reportAgainst(state, "read lock", watch);
}
BENCHMARK(BM_ProjectReadLock);

// A guard made while the thread holds one of the same project: an accessor calling another.
void BM_NestedProjectReadLock(benchmark::State& state) {
  auto const project = std::make_shared<Project>();
  std::weak_ptr<ThreadSafe const> const handle = project;
  ProjectReadLock const outer(handle);
  bench::Stopwatch const watch;
  for (auto _ : state) {
    ProjectReadLock lock(handle);
    benchmark::DoNotOptimize(&lock);
  }
  bench::reportAgainst(state, "read lock", watch);
}
BENCHMARK(BM_NestedProjectReadLock);

// An accessor's read as it was before the guard.
void BM_PreviousRead(benchmark::State& state) {
  auto const project = std::make_shared<PreviousProject>();
  std::weak_ptr<PreviousProject const> const handle = project;
  bench::Stopwatch const watch;
  for (auto _ : state) {
    PreviousRead lock(handle);
    benchmark::DoNotOptimize(&lock);
  }
  bench::reportAgainst(state, "read lock", watch);
}
BENCHMARK(BM_PreviousRead);

void BM_SharedMutexWriteLock(benchmark::State& state) {
  std::shared_mutex mutex;
  bench::Stopwatch const watch;
  for (auto _ : state) {
    std::unique_lock<std::shared_mutex> lock(mutex);
    benchmark::DoNotOptimize(&lock);
  }
  bench::recordBaseline(state, "write lock", watch);
}
BENCHMARK(BM_SharedMutexWriteLock);

void BM_WriteLock(benchmark::State& state) {
  ReadWriteMutex mutex;
  bench::Stopwatch const watch;
  for (auto _ : state) {
    ReadWriteMutex::ScopedWriteLock lock(mutex);
    benchmark::DoNotOptimize(&lock);
  }
  bench::reportAgainst(state, "write lock", watch);
}
BENCHMARK(BM_WriteLock);

// A read nested in the writer's lock, as accessors called inside a command take it.
void BM_ReadLockInsideWriteLock(benchmark::State& state) {
  ReadWriteMutex mutex;
  ReadWriteMutex::ScopedWriteLock write(mutex);
  bench::Stopwatch const watch;
  for (auto _ : state) {
    ReadWriteMutex::ScopedReadLock lock(mutex);
    benchmark::DoNotOptimize(&lock);
  }
  bench::reportAgainst(state, "read lock", watch);
}
BENCHMARK(BM_ReadLockInsideWriteLock);

// ---- Threads reading one project

std::string threaded(std::string const& name, benchmark::State const& state) {
  return name + "/work_ns:" + std::to_string(state.range(0));
}

// What the work of the threaded benchmarks takes alone.
void BM_Work(benchmark::State& state) {
  int const steps = stepsFor(kWorkNanoseconds);
  for (auto _ : state) {
    work(steps);
  }
}
BENCHMARK(BM_Work);

void BM_Threads_SharedMutexRead(benchmark::State& state) {
  Shared& objects = shared();
  int const steps = stepsFor(state.range(0));
  bench::Stopwatch const watch;
  for (auto _ : state) {
    std::shared_lock<std::shared_mutex> lock(objects.standard);
    work(steps);
  }
  bench::recordBaseline(state, threaded("threaded read", state), watch);
}

void BM_Threads_ReadLock(benchmark::State& state) {
  Shared& objects = shared();
  int const steps = stepsFor(state.range(0));
  bench::Stopwatch const watch;
  for (auto _ : state) {
    ReadWriteMutex::ScopedReadLock lock(*objects.project->mutex());
    work(steps);
  }
  bench::reportAgainst(state, threaded("threaded read", state), watch);
}

void BM_Threads_ProjectReadLock(benchmark::State& state) {
  Shared& objects = shared();
  int const steps = stepsFor(state.range(0));
  bench::Stopwatch const watch;
  for (auto _ : state) {
    ProjectReadLock lock(objects.handle);
    work(steps);
  }
  bench::reportAgainst(state, threaded("threaded read", state), watch);
}

void BM_Threads_WeakLockPerRead(benchmark::State& state) {
  Shared& objects = shared();
  int const steps = stepsFor(state.range(0));
  bench::Stopwatch const watch;
  for (auto _ : state) {
    std::shared_ptr<ThreadSafe const> const alive = objects.handle.lock();
    std::shared_lock<std::shared_mutex> lock(objects.standard);
    work(steps);
  }
  bench::reportAgainst(state, threaded("threaded read", state), watch);
}

void BM_Threads_PreviousRead(benchmark::State& state) {
  Shared& objects = shared();
  int const steps = stepsFor(state.range(0));
  bench::Stopwatch const watch;
  for (auto _ : state) {
    PreviousRead lock(objects.previousHandle);
    work(steps);
  }
  bench::reportAgainst(state, threaded("threaded read", state), watch);
}

void threads(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("work_ns")->Arg(0)->Arg(kWorkNanoseconds)->ThreadRange(1, 8)->UseRealTime();
}
BENCHMARK(BM_Threads_SharedMutexRead)->Apply(threads);
BENCHMARK(BM_Threads_ReadLock)->Apply(threads);
BENCHMARK(BM_Threads_ProjectReadLock)->Apply(threads);
BENCHMARK(BM_Threads_WeakLockPerRead)->Apply(threads);
BENCHMARK(BM_Threads_PreviousRead)->Apply(threads);

// ---- A command waiting for the write lock while threads read

// Threads reading one project until destroyed: each takes the guard from the project's weak
// pointer, works about 1.6 to 2.4 us inside it and 1 to 2 us outside, each length drawn anew
// from a generator of its own. Made, every thread has read once.
class Readers {
 public:
  Readers(std::weak_ptr<ThreadSafe const> const& project, int count, int stepsPerMicrosecond)
      : project_(project), stepsPerMicrosecond_(stepsPerMicrosecond) {
    for (int reader = 0; reader < count; ++reader) {
      threads_.emplace_back([this, reader] { read(static_cast<unsigned>(reader) + 1); });
    }
    while (started_.load(std::memory_order_acquire) < count) {
      std::this_thread::yield();
    }
  }
  ~Readers() {
    stop_.store(true, std::memory_order_relaxed);
    for (std::thread& thread : threads_) {
      thread.join();
    }
  }
  Readers(Readers const&) = delete;
  Readers& operator=(Readers const&) = delete;

 private:
  void read(unsigned seed) {
    std::minstd_rand random(seed);
    std::uniform_int_distribution<int> held(1600, 2400);
    std::uniform_int_distribution<int> apart(1000, 2000);
    bool first = true;
    while (!stop_.load(std::memory_order_relaxed)) {
      {
        ProjectReadLock const lock(project_);
        work(steps(held(random)));
      }
      if (first) {
        started_.fetch_add(1, std::memory_order_release);
        first = false;
      }
      work(steps(apart(random)));
    }
  }
  int steps(int nanoseconds) const { return stepsPerMicrosecond_ * nanoseconds / 1000; }

  std::weak_ptr<ThreadSafe const> project_;
  int stepsPerMicrosecond_;
  std::atomic<bool> stop_{false};
  std::atomic<int> started_{0};
  std::vector<std::thread> threads_;
};

constexpr int kCommands = 10000;
constexpr auto kBetweenCommands = std::chrono::microseconds(20);

// The wait at `fraction` of the sorted `waits` (nearest rank), in microseconds.
double waitAt(std::vector<std::chrono::nanoseconds> const& waits, double fraction) {
  auto const rank = static_cast<std::size_t>(fraction * static_cast<double>(waits.size()) + 0.5);
  std::size_t const index = std::min(waits.size() - 1, rank == 0 ? 0 : rank - 1);
  return std::chrono::duration<double, std::micro>(waits[index]).count();
}

void BM_WriterWait(benchmark::State& state) {
  auto const project = std::make_shared<Project>();
  std::weak_ptr<ThreadSafe const> const handle = project;
  int const stepsPerMicrosecond = stepsFor(1000);
  std::vector<std::chrono::nanoseconds> waits;
  waits.reserve(static_cast<std::size_t>(state.max_iterations));
  {
    Readers const readers(handle, static_cast<int>(state.range(0)), stepsPerMicrosecond);
    for (auto _ : state) {
      auto const asked = std::chrono::steady_clock::now();
      {
        ReadWriteMutex::ScopedWriteLock const lock(*project->mutex());
        waits.push_back(std::chrono::steady_clock::now() - asked);
        work(stepsPerMicrosecond);
      }
      std::this_thread::sleep_for(kBetweenCommands);
    }
  }
  std::sort(waits.begin(), waits.end());
  state.counters["wait_p50_us"] = waitAt(waits, 0.5);
  state.counters["wait_p99_us"] = waitAt(waits, 0.99);
  state.counters["wait_max_us"] = waitAt(waits, 1.0);
}
BENCHMARK(BM_WriterWait)
    ->ArgName("readers")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(kCommands)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// ---- Notification

class Sink : public Orvanta::Observer {
 public:
  void observerUpdate() override { benchmark::ClobberMemory(); }
};

std::vector<std::unique_ptr<Sink>> sinks(std::int64_t count) {
  std::vector<std::unique_ptr<Sink>> made;
  for (std::int64_t i = 0; i < count; ++i) {
    made.push_back(std::make_unique<Sink>());
  }
  return made;
}

// Baseline: the same observers called one after the other.
void BM_CallObservers(benchmark::State& state) {
  auto const observers = sinks(state.range(0));
  std::vector<Orvanta::Observer*> list;
  for (auto const& observer : observers) {
    list.push_back(observer.get());
  }
  benchmark::DoNotOptimize(list.data());
  bench::Stopwatch const watch;
  for (auto _ : state) {
    for (Orvanta::Observer* observer : list) {
      observer->observerUpdate();
    }
  }
  bench::recordBaseline(state, "observers/" + std::to_string(state.range(0)), watch);
}
BENCHMARK(BM_CallObservers)->Arg(0)->Arg(1)->Arg(10)->Arg(40);

// `notify` outside any delay, with 0, 1, 10 and 40 observers attached.
void BM_Notify(benchmark::State& state) {
  auto const observers = sinks(state.range(0));
  Orvanta::Subject subject;
  for (auto const& observer : observers) {
    subject.attach(observer.get());
  }
  bench::Stopwatch const watch;
  for (auto _ : state) {
    subject.notify();
  }
  bench::reportAgainst(state, "observers/" + std::to_string(state.range(0)), watch);
  for (auto const& observer : observers) {
    subject.detach(observer.get());
  }
}
BENCHMARK(BM_Notify)->Arg(0)->Arg(1)->Arg(10)->Arg(40);

}  // namespace
