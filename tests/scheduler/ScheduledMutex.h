#pragma once

#include "CodePlace.h"
#include "Scheduler.h"

namespace Orvanta::testing {

// The scheduled build's `std::mutex`: taking and releasing it are steps the scheduler decides
// about; a thread that finds it held blocks until it is released. Each orders the thread's
// stores, as the locked instructions of a real mutex do.
class ScheduledMutex {
 public:
  constexpr ScheduledMutex() noexcept = default;
  ScheduledMutex(ScheduledMutex const&) = delete;
  ScheduledMutex& operator=(ScheduledMutex const&) = delete;

  void lock(CodePlace where = {}) { Scheduler::instance().lock(*this, where); }
  // Takes the mutex where it is free, and never blocks.
  bool try_lock(CodePlace where = {}) { return Scheduler::instance().tryLock(*this, where); }
  void unlock(CodePlace where = {}) { Scheduler::instance().unlock(*this, where); }

 private:
  friend class Scheduler;

  static constexpr int kFree = -1;
  static constexpr int kOutside = -2;  // held by a thread the scheduler does not run

  int owner_ = kFree;
};

}  // namespace Orvanta::testing
