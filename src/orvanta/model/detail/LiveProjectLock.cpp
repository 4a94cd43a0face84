/*
 * Pins a weakly held project, then reads its mutex, so both are returned together or the call is
 * refused.
 */
#include "orvanta/model/detail/LiveProjectLock.h"

#include <utility>

#include "orvanta/model/detail/ProjectGone.h"

namespace Orvanta::detail {

LiveProjectLock LiveProjectLock::of(std::weak_ptr<ThreadSafe const> const& project) {
  std::shared_ptr<ThreadSafe const> owner = project.lock();
  ReadWriteMutex* const mutex = owner != nullptr ? owner->mutex() : nullptr;
  if (mutex == nullptr) {
    throwProjectGone(project);
  }
  // The mutex was fetched earlier because this move leaves the local owner null.
  return {std::move(owner), mutex};
}

}  // namespace Orvanta::detail
