#pragma once

#include <mutex>

#include "ScheduledMutex.h"
#include "engine/CodePlace.h"

namespace Orvanta::testing {

// The scheduled build's `std::unique_lock<std::mutex>`: holds a `ScheduledMutex` from its making
// (or from `lock()` or a `try_lock()` that took it, when made deferred or trying) to its end or
// `unlock()`. The line that made it, or called `lock()` or `try_lock()`, is where the scheduler's
// printed schedules show the mutex taken, and released as it ends.
class ScheduledLock {
 public:
  explicit ScheduledLock(ScheduledMutex& mutex, CodePlace where = {})
      : mutex_(&mutex), where_(where) {
    lock(where);
  }
  ScheduledLock(ScheduledMutex& mutex, std::defer_lock_t, CodePlace where = {})
      : mutex_(&mutex), where_(where) {}
  ScheduledLock(ScheduledMutex& mutex, std::try_to_lock_t, CodePlace where = {})
      : mutex_(&mutex), where_(where) {
    try_lock(where);
  }
  ~ScheduledLock() {
    if (owns_) {
      mutex_->unlock(where_);
    }
  }

  ScheduledLock(ScheduledLock const&) = delete;
  ScheduledLock& operator=(ScheduledLock const&) = delete;

  void lock(CodePlace where = {}) {
    mutex_->lock(where);
    owns_ = true;
    where_ = where;
  }

  bool try_lock(CodePlace where = {}) {
    owns_ = mutex_->try_lock(where);
    where_ = where;
    return owns_;
  }
  void unlock() {
    mutex_->unlock(where_);
    owns_ = false;
  }
  bool owns_lock() const { return owns_; }

  ScheduledMutex* mutex() const { return mutex_; }

 private:
  ScheduledMutex* mutex_;
  CodePlace where_;
  bool owns_ = false;
};

}  // namespace Orvanta::testing
