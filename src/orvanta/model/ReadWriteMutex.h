#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Orvanta {

// The project lock: many readers, or one writer who may re-enter the write lock and may also
// take read locks (each counts as one more level of its write lock), so that code running
// inside a command calls the same read accessors as the host.
//
// Admission:
// - a read lock is granted while the lock is free or held by readers, even when a writer
//   waits: a reader that is already inside may always nest another read;
// - it is held back while a writer holds the lock, and while the lock is free but a writer
//   waits;
// - when the lock becomes free a waiting writer is woken before waiting readers, and readers
//   are woken (all of them) only when no writer waits.
//
// There is no upgrade from a read lock to the write lock: a thread that asks for the write lock
// while holding a read lock it took on this mutex gets an `OrvantaException` instead of waiting
// for itself forever. A read lock counts for the thread that took it until it is released.
class ReadWriteMutex {
 public:
  // Holds a read lock for its lifetime.
  class ScopedReadLock {
   public:
    explicit ScopedReadLock(ReadWriteMutex& mutex);
    ~ScopedReadLock();

    ScopedReadLock(ScopedReadLock const&) = delete;
    ScopedReadLock& operator=(ScopedReadLock const&) = delete;

   private:
    ReadWriteMutex* mutex_;
    std::thread::id reader_;
  };

  // Holds the write lock (or one more level of it) for its lifetime. Throws `OrvantaException`
  // "write lock requested while holding a read lock" when the calling thread holds a read lock
  // on this mutex and does not own its write lock.
  class ScopedWriteLock {
   public:
    explicit ScopedWriteLock(ReadWriteMutex& mutex);
    ~ScopedWriteLock();

    ScopedWriteLock(ScopedWriteLock const&) = delete;
    ScopedWriteLock& operator=(ScopedWriteLock const&) = delete;

   private:
    ReadWriteMutex* mutex_;
  };

  ReadWriteMutex();
  // Does not check for held locks: every lock must have been released.
  ~ReadWriteMutex();

  ReadWriteMutex(ReadWriteMutex const&) = delete;
  ReadWriteMutex& operator=(ReadWriteMutex const&) = delete;

  // Diagnostics: the number of threads blocked waiting for the write lock, and for a read
  // lock. The answer may be stale as soon as it is returned.
  int waitingWriters() const;
  int waitingReaders() const;

 private:
  void lockRead(std::thread::id reader);
  void lockWrite();
  void unlock(std::thread::id reader);

  bool readersMayEnter() const;
  bool holdsReadLock(std::thread::id thread) const;
  void addReadLock(std::thread::id reader);
  void removeReadLock(std::thread::id reader);

  mutable std::mutex guard_;  // guards everything below; held only inside lock and unlock
  std::condition_variable writersCondition_;
  std::condition_variable readersCondition_;
  std::thread::id owner_;  // the last writer; meaningful only while state_ is below 0
  int state_ = 0;          // 0 free; n > 0: n read locks; -n < 0: n levels held by the owner
  int waitingWriters_ = 0;
  int waitingReaders_ = 0;
  // Read locks held, per thread that took them (not the writer's nested reads).
  std::vector<std::pair<std::thread::id, int>> readLocks_;
};

}  // namespace Orvanta
