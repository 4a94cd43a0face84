#include "orvanta/model/detail/PartLock.h"

#include "orvanta/model/LockSharing.h"
#include "orvanta/model/detail/ProjectGone.h"

namespace Orvanta::detail {

PartLock::PartLock(std::weak_ptr<ThreadSafe const> const& project) {
  std::shared_ptr<ThreadSafe const> const owner = project.lock();
  if (auto const* const sharing = dynamic_cast<LockSharing const*>(owner.get())) {
    shared_ = sharing->sharedMutex();
  }
}

ReadWriteMutex* PartLock::get(std::weak_ptr<ThreadSafe const> const& project) const {
  if (shared_ != nullptr) {
    return shared_.get();
  }
  std::shared_ptr<ThreadSafe const> const owner = project.lock();
  ReadWriteMutex* const mutex = owner != nullptr ? owner->mutex() : nullptr;
  if (mutex == nullptr) {
    throwProjectGone(project);
  }
  return mutex;
}

}  // namespace Orvanta::detail
