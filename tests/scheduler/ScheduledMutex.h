#pragma once

#include "engine/CodePlace.h"
#include "engine/MutexState.h"
#include "engine/Scheduler.h"

namespace Orvanta::testing {

// The scheduled build's `std::mutex`: taking and releasing it are steps the scheduler decides
// about; a thread that finds it held blocks until it is released. Each orders the thread's
// stores, as the locked instructions of a real mutex do.
class ScheduledMutex {
 public:
  constexpr ScheduledMutex() noexcept = default;
  ScheduledMutex(ScheduledMutex const&) = delete;
  ScheduledMutex& operator=(ScheduledMutex const&) = delete;

  void lock(CodePlace where = {}) { Scheduler::instance().lock(state_, where); }
  // Takes the mutex where it is free, and never blocks.
  bool try_lock(CodePlace where = {}) { return Scheduler::instance().tryLock(state_, where); }
  void unlock(CodePlace where = {}) { Scheduler::instance().unlock(state_, where); }

 private:
  friend class ScheduledCondition;

  // Its only member: a step on the mutex names the mutex's own address.
  MutexState state_;
};

}  // namespace Orvanta::testing
