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
  // Takes the mutex, waiting while another thread holds it.
  explicit AnnotatedLock(AnnotatedMutex& mutex) ORVANTA_ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  // Holds nothing until `lock()`.
  AnnotatedLock(AnnotatedMutex& mutex, std::defer_lock_t) ORVANTA_EXCLUDES(mutex)
      : lock_(mutex.mutex_, std::defer_lock) {}
  // Releases the mutex if it holds it.
  ~AnnotatedLock() ORVANTA_RELEASE() = default;

  AnnotatedLock(AnnotatedLock const&) = delete;
  AnnotatedLock& operator=(AnnotatedLock const&) = delete;

  // Takes the mutex of a deferred lock; throws `std::system_error` as `std::mutex::lock`.
  void lock() ORVANTA_ACQUIRE() { lock_.lock(); }

  std::unique_lock<LockMutex>& waitable() { return lock_; }

 private:
  std::unique_lock<LockMutex> lock_;
};

}  // namespace Orvanta::detail
