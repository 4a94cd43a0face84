#pragma once

#include "ScheduledLock.h"
#include "ScheduledMutex.h"
#include "engine/CodePlace.h"
#include "engine/Scheduler.h"

namespace Orvanta::testing {

// The scheduled build's `std::condition_variable`: a wait releases the mutex and blocks until a
// notification reaches the thread (or, where the exploration allows it, until the thread wakes
// by itself), then takes the mutex again; each is a step the scheduler decides about.
class ScheduledCondition {
 public:
  constexpr ScheduledCondition() noexcept = default;
  ScheduledCondition(ScheduledCondition const&) = delete;
  ScheduledCondition& operator=(ScheduledCondition const&) = delete;

  void wait(ScheduledLock& lock, CodePlace where = {}) {
    Scheduler::instance().wait(this, lock.mutex()->state_, where);
  }
  // Waits until `done()` holds, which it asks holding the mutex, before each wait and after.
  template <typename Predicate>
  void wait(ScheduledLock& lock, Predicate done, CodePlace where = {}) {
    while (!done()) {
      wait(lock, where);
    }
  }
  void notify_all(CodePlace where = {}) { Scheduler::instance().notifyAll(this, where); }
  // Wakes one waiting thread, whichever: the scheduler explores each.
  void notify_one(CodePlace where = {}) { Scheduler::instance().notifyOne(this, where); }
};

}  // namespace Orvanta::testing
