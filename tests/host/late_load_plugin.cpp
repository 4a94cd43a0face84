// A plugin that a host loads late (dlopen) and that links the shared library, which is then
// loaded with it: it makes a project and reads it through the public read locks, inline in its
// own code and through the library, on the loading thread and on a thread of its own.
#include <chrono>
#include <condition_variable>
#include <exception>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"

namespace {

using Orvanta::ProjectReadLock;
using Orvanta::ReadWriteMutex;

class Project : public Orvanta::ThreadSafe {
 public:
  ReadWriteMutex* mutex() const override { return &mutex_; }

 private:
  mutable ReadWriteMutex mutex_;
};

constexpr auto kPatience = std::chrono::seconds(30);

// What the writer of `readThenWrite` tells; shared with it, so that a writer that never gets
// in can be left behind.
struct Writer {
  std::mutex guard;
  std::condition_variable changed;
  bool wrote = false;
};

// Takes a read lock directly and the model objects' guard nested in it; while they are held a
// writer comes and waits, and once they are released it gets in. Null when all went so, else
// what failed.
char const* readThenWrite(std::shared_ptr<Project> const& project) {
  ReadWriteMutex& mutex = *project->mutex();
  auto const state = std::make_shared<Writer>();
  std::thread writer;
  char const* failure = nullptr;
  {
    ReadWriteMutex::ScopedReadLock const read(mutex);
    std::weak_ptr<Orvanta::ThreadSafe const> const handle = project;
    ProjectReadLock const nested(handle);
    writer = std::thread([project, state] {
      ReadWriteMutex::ScopedWriteLock const write(*project->mutex());
      std::lock_guard<std::mutex> const lock(state->guard);
      state->wrote = true;
      state->changed.notify_all();
    });
    auto const deadline = std::chrono::steady_clock::now() + kPatience;
    while (mutex.waitingWriters() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard<std::mutex> const lock(state->guard);
    if (state->wrote) {
      failure = "the writer got in while the read lock was held";
    } else if (mutex.waitingWriters() != 1) {
      failure = "the writer never waited for the read lock";
    }
  }
  std::unique_lock<std::mutex> lock(state->guard);
  if (!state->changed.wait_for(lock, kPatience, [&] { return state->wrote; })) {
    writer.detach();
    return "the writer did not get in once the read lock was released";
  }
  lock.unlock();
  writer.join();
  return failure;
}

}  // namespace

// The plugin's entry: reads a new project on the calling thread, then on a thread of its own
// (whose per-thread records the library makes after it was loaded). Null when both went as
// expected, else what failed.
extern "C" [[gnu::visibility("default")]] char const* orvanta_plugin_read() {
  auto const project = std::make_shared<Project>();
  if (char const* const failure = readThenWrite(project)) {
    return failure;
  }
  char const* onThread = nullptr;
  std::thread reader([&] { onThread = readThenWrite(project); });
  reader.join();
  return onThread;
}

// Reads a new project on `threads` threads of its own, each the thread's first read, all held
// at once (so that the library keeps as many records every call). Null when every read held the
// lock, else what failed, kept until the next call: a host that unloads the plugin copies it
// first.
extern "C" [[gnu::visibility("default")]] char const* orvanta_plugin_read_on_threads(int threads) {
  static std::string failure;
  failure.clear();
  auto const project = std::make_shared<Project>();
  std::weak_ptr<Orvanta::ThreadSafe const> const handle = project;
  std::mutex guard;
  std::latch allRead(threads);
  std::vector<std::thread> readers;
  for (int i = 0; i < threads; ++i) {
    readers.emplace_back([&] {
      std::string wrong;
      try {
        ProjectReadLock const lock(handle);
        if (!ProjectReadLock::heldByInnermostGuard(handle)) {
          wrong = "a read did not hold the lock";
        }
        allRead.arrive_and_wait();
      } catch (std::exception const& error) {
        wrong = std::string("a read threw: ") + error.what();
        allRead.count_down();
      }
      std::lock_guard<std::mutex> const lock(guard);
      if (failure.empty()) {
        failure = wrong;
      }
    });
  }
  for (std::thread& reader : readers) {
    reader.join();
  }
  return failure.empty() ? nullptr : failure.c_str();
}
