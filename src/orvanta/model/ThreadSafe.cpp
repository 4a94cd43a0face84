#include "orvanta/model/ThreadSafe.h"

#include "orvanta/foundation/DanglingWeakPtrException.h"

namespace Orvanta {

ThreadSafe::~ThreadSafe() = default;

ReadWriteMutex& ThreadSafe::mutexOf(std::weak_ptr<ThreadSafe const> const& owner) {
  std::shared_ptr<ThreadSafe const> const project = owner.lock();
  ReadWriteMutex* const mutex = project ? project->mutex() : nullptr;
  if (mutex == nullptr) {
    throw DanglingWeakPtrException<ThreadSafe const>(owner);
  }
  return *mutex;
}

}  // namespace Orvanta
