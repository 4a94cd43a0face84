#pragma once

#include <memory>

#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {
class ReadWriteMutex;
}  // namespace Orvanta

namespace Orvanta::detail {

// The lock of a part of a project that answers the project's lock as a `ThreadSafe` of its own
// (the caption style, screen metadata): shared with the project when the project shares it
// (`ThreadSafe::sharedMutex`), as projects do, so that the lock lives at least as long as the
// part. Copies share it too.
class PartLock {
 public:
  // Shares the lock of `project` when it is alive and shares it.
  explicit PartLock(std::weak_ptr<ThreadSafe const> const& project);

  // The shared lock; otherwise the lock `project` answers now. Throws
  // `DanglingWeakPtrException<ThreadSafe const>` when there is neither.
  ReadWriteMutex* get(std::weak_ptr<ThreadSafe const> const& project) const;

 private:
  std::shared_ptr<ReadWriteMutex> shared_;
};

}  // namespace Orvanta::detail
