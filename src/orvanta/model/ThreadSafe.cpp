/*
 * Supplies the default of an unshared lock and leaves deletion, immediate or postponed, to the
 * waiting-deaths code.
 */
#include "orvanta/model/ThreadSafe.h"

#include "orvanta/model/detail/lock/WaitingDeaths.h"

namespace Orvanta {

ThreadSafe::~ThreadSafe() = default;

std::shared_ptr<ReadWriteMutex> ThreadSafe::sharedMutex() const {
  return nullptr;
}

void ThreadSafe::Deleter::operator()(ThreadSafe const* object) const noexcept {
  detail::WaitingDeaths::deleteOrWait(object);
}

}  // namespace Orvanta
