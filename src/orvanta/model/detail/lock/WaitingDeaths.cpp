#include "orvanta/model/detail/lock/WaitingDeaths.h"

#include <atomic>

#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/lock/AnnotatedLock.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ThreadSerial.h"

namespace Orvanta::detail {

namespace {

// The lock `object` answers, or null when it answers none (it may throw: a part whose project
// is gone).
ReadWriteMutex* lockOf(ThreadSafe const& object) noexcept {
  try {
    return object.mutex();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void WaitingDeaths::deleteOrWait(ThreadSafe const* object) noexcept {
  if (object == nullptr) {
    return;
  }
  ReadWriteMutex* const lock = lockOf(*object);
  if (lock != nullptr && lock->mayBeHeldByCaller()) {
    std::uint64_t const self = ThreadSerial::current();
    AnnotatedLock const guard(ReaderRegistry::instance().mutex);
    ReaderRecord const* const record = ReaderRecord::callers();
    if (lock->heldBy(record, self)) {
      // Raised before the reads are looked at again: a read of the record released on another
      // thread meanwhile counts down before it reads `waiting`, and is then seen here, or sees
      // `waiting` raised and asks the registry once this mutex is free.
      ReaderRegistry::waiting.fetch_add(1, std::memory_order_seq_cst);
      if (lock->heldBy(record, self)) {
        object->deathWait_ = {ReaderRegistry::instance().deaths, lock, record, self};
        ReaderRegistry::instance().deaths = object;
        return;
      }
      ReaderRegistry::waiting.fetch_sub(1, std::memory_order_seq_cst);
    }
  }
  delete object;
}

ThreadSafe const* WaitingDeaths::takeDue() {
  ThreadSafe const* due = nullptr;
  ThreadSafe const** link = &ReaderRegistry::instance().deaths;
  while (ThreadSafe const* const object = *link) {
    ThreadSafe::DeathWait& wait = object->deathWait_;
    if (wait.lock->heldBy(wait.record, wait.thread)) {
      link = &wait.next;
      continue;
    }
    *link = wait.next;
    wait.next = due;
    due = object;
    ReaderRegistry::waiting.fetch_sub(1, std::memory_order_seq_cst);
  }
  return due;
}

void WaitingDeaths::finish(ThreadSafe const* due) noexcept {
  while (due != nullptr) {
    ThreadSafe const* const next = due->deathWait_.next;
    due->deathWait_ = {};
    deleteOrWait(due);
    due = next;
  }
}

}  // namespace Orvanta::detail
