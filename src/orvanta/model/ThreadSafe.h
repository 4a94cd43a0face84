#pragma once

#include <memory>

#include "orvanta/model/ReadWriteMutex.h"

namespace Orvanta {

// What hands out a project's lock. The project implements it; model objects keep a weak
// pointer to their project's `ThreadSafe const` and lock what `mutex` returns.
class ThreadSafe {
 public:
  virtual ~ThreadSafe();

  // The project lock; never null for a live project.
  virtual ReadWriteMutex* mutex() const = 0;

  // The lock that `owner` hands out. Throws `DanglingWeakPtrException<ThreadSafe const>`,
  // carrying `owner`, when the owner is gone (or was never set) or hands out no lock. The
  // returned lock lives as long as the owner does.
  static ReadWriteMutex& mutexOf(std::weak_ptr<ThreadSafe const> const& owner);
};

}  // namespace Orvanta
