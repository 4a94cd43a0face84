/*
 * Keeps shared ownership of a project's mutex when construction can obtain it, and otherwise asks
 * the project again on each `get`.
 */
#include "orvanta/model/detail/PartLock.h"

#include "orvanta/model/detail/LiveProjectLock.h"

namespace Orvanta::detail {

PartLock::PartLock(std::weak_ptr<ThreadSafe const> const& project) {
  if (std::shared_ptr<ThreadSafe const> const owner = project.lock()) {
    shared_ = owner->sharedMutex();
  }
}

ReadWriteMutex* PartLock::get(std::weak_ptr<ThreadSafe const> const& project) const {
  if (shared_ != nullptr) {
    return shared_.get();
  }
  return LiveProjectLock::of(project).mutex;
}

}  // namespace Orvanta::detail
