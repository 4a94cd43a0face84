#pragma once

#include <atomic>
#include <thread>

#include "orvanta/model/ReadWriteMutex.h"
#include "support/threads/Signal.h"

namespace Orvanta::testing {

// A thread that asks for a project's read lock once started, and releases it as soon as it has
// it: the reader a test shows held off by a writer, or let through.
//
// Declare it before whatever holds the write lock it waits for (a command running through the
// project), so that the thread is joined once the lock is released:
//
//   ReaderThread reader(*project->mutex());   // joined last
//   project->execute(ScriptedCommand::create([&](CommandHandler*) {
//     reader.start();
//     EXPECT_TRUE(reader.isWaiting());
//     return true;
//   }));
//   EXPECT_TRUE(reader.hasRead());
class ReaderThread {
 public:
  explicit ReaderThread(ReadWriteMutex& mutex);
  // A reader that was never started gives up without asking for the lock.
  ~ReaderThread();

  ReaderThread(ReaderThread const&) = delete;
  ReaderThread& operator=(ReaderThread const&) = delete;

  // Lets the thread ask for the read lock.
  void start();

  // True once the thread waits for the read lock without having had it; false when it has not
  // started waiting within `kWaitBound`. Other readers may be waiting on the same lock: the
  // count of waiting readers must rise above what it was when this reader was started.
  [[nodiscard]] bool isWaiting() const;
  // True once the thread has had the read lock, waiting at most `kWaitBound`.
  [[nodiscard]] bool hasRead() const;

 private:
  ReadWriteMutex& mutex_;
  int waitingBefore_ = 0;
  Signal go_;
  std::atomic<bool> cancelled_{false};
  Signal read_;
  std::jthread thread_;
};

}  // namespace Orvanta::testing
