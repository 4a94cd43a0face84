#pragma once

#include <mutex>

#include "orvanta/foundation/ThreadSafety.h"
#include "orvanta/model/detail/lock/AnnotatedMutex.h"
#include "orvanta/model/detail/lock/LockPrimitives.h"

namespace Orvanta::detail {

// Holds an `AnnotatedMutex` for its lifetime (from `lock()` on, when made deferred), as
// `std::unique_lock` does, and tells clang's thread-safety analysis so. A condition variable
// waits on `waitable()`, which gives the mutex up while it waits and has it again after.
class ORVANTA_SCOPED_CAPABILITY AnnotatedLock {
 public:
  // Takes the mutex, waiting while another thread holds it; made deferred, holds nothing until
  // `lock()`, which throws `std::system_error` as `std::mutex::lock`. The scheduled build also
  // takes the caller's line, where its printed schedules show the mutex taken and released.
#if defined(ORVANTA_LOCK_SCHEDULED)
  explicit AnnotatedLock(AnnotatedMutex& mutex, LockPlace where = {}) ORVANTA_ACQUIRE(mutex)
      : lock_(mutex.mutex_, where) {}
  AnnotatedLock(AnnotatedMutex& mutex, std::defer_lock_t, LockPlace where = {})
      ORVANTA_EXCLUDES(mutex)
      : lock_(mutex.mutex_, std::defer_lock, where) {}
  void lock(LockPlace where = {}) ORVANTA_ACQUIRE() {
    lock_.lock(where);
  }
#else
  explicit AnnotatedLock(AnnotatedMutex& mutex) ORVANTA_ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  AnnotatedLock(AnnotatedMutex& mutex, std::defer_lock_t) ORVANTA_EXCLUDES(mutex)
      : lock_(mutex.mutex_, std::defer_lock) {}
  void lock() ORVANTA_ACQUIRE() {
    lock_.lock();
  }
#endif
  // Releases the mutex if it holds it.
  ~AnnotatedLock() ORVANTA_RELEASE() = default;

  AnnotatedLock(AnnotatedLock const&) = delete;
  AnnotatedLock& operator=(AnnotatedLock const&) = delete;

  LockHolder& waitable() {
    return lock_;
  }

 private:
  LockHolder lock_;
};

}  // namespace Orvanta::detail
