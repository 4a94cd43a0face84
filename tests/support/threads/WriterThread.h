#pragma once

#include <atomic>
#include <thread>

#include "orvanta/model/ReadWriteMutex.h"
#include "support/threads/Signal.h"

namespace Orvanta::testing {

// A thread that asks for a project's write lock once started, and releases it as soon as it
// has it: the writer a test holds off with a read lock.
//
// Declare it before whatever holds the read lock it waits for, so that a failed assertion
// releases the lock before the thread is joined, and start it once the lock is held:
//
//   WriterThread writer(*project->mutex());   // joined last
//   ConstIterator<Items> it = ...;            // released first
//   writer.start();
//   ASSERT_TRUE(writer.isWaiting());
class WriterThread {
 public:
  explicit WriterThread(ReadWriteMutex& mutex);
  // A writer that was never started gives up without asking for the lock.
  ~WriterThread();

  WriterThread(WriterThread const&) = delete;
  WriterThread& operator=(WriterThread const&) = delete;

  // Lets the thread ask for the write lock.
  void start();

  // True once the thread waits for the write lock without having had it; false when it has
  // not started waiting within `kWaitBound`.
  [[nodiscard]] bool isWaiting() const;
  // True once the thread has had the write lock, waiting at most `kWaitBound`.
  [[nodiscard]] bool hasWritten() const;

 private:
  ReadWriteMutex& mutex_;
  Signal go_;
  std::atomic<bool> cancelled_{false};
  Signal written_;
  std::jthread thread_;
};

}  // namespace Orvanta::testing
