#pragma once

#include <memory>

#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {
class ReadWriteMutex;
}  // namespace Orvanta

namespace Orvanta::detail {

// A live project and the lock it answers now: what a read or a write reached through the
// project's weak pointer takes first. The owner keeps the lock alive while it is held.
struct LiveProjectLock {
  // Refused (`throwProjectGone`) when `project` is gone, was never set or answers no lock.
  static LiveProjectLock of(std::weak_ptr<ThreadSafe const> const& project);

  std::shared_ptr<ThreadSafe const> owner;
  ReadWriteMutex* mutex;
};

}  // namespace Orvanta::detail
