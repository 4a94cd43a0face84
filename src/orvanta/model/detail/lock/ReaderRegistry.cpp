#include "orvanta/model/detail/lock/ReaderRegistry.h"

#include <new>

#include "orvanta/model/detail/lock/AnnotatedLock.h"
#include "orvanta/model/detail/lock/LockCheck.h"
#include "orvanta/model/detail/lock/ProcessFence.h"
#include "orvanta/model/detail/lock/WaitingDeaths.h"

namespace Orvanta::detail {

alignas(128) constinit LockAtomic<int> ReaderRegistry::waiting{0};
alignas(128) constinit LockAtomic<bool> ReaderRegistry::processFences{false};

ReaderRegistry& ReaderRegistry::instance() {
  // Never destroyed: threads may end, and locks die, after static destruction began.
  alignas(ReaderRegistry) static unsigned char storage[sizeof(ReaderRegistry)];
  static ReaderRegistry* const registry = [] {
    processFences.store(ProcessFence::enable(), std::memory_order_relaxed);
    return new (storage) ReaderRegistry();
  }();
  return *registry;
}

int ReaderRegistry::readersOf(std::uintptr_t lock) const {
  int readers = 0;
  for (ReaderRecord const* record : records) {
    for (ReaderSlot const& slot : record->slots) {
      // The count first: a reader binds its slot before it counts its read lock. A read
      // queued for this mutex is counted but not inside: never a reason to let another in.
      int const count = slot.inside();
      ORVANTA_LOCK_INVARIANT(count >= 0);
      if (count > 0 && ReaderSlot::bindsReadsOf(slot.lock.load(std::memory_order_relaxed), lock)) {
        readers += count;
      }
    }
  }
  return readers;
}

bool ReaderRegistry::reads(ReaderRecord const& record, std::uintptr_t lock) {
  for (ReaderSlot const& slot : record.slots) {
    if (ReaderSlot::bindsReadsOf(slot.lock.load(std::memory_order_relaxed), lock) &&
        slot.held() > 0) {
      return true;
    }
  }
  return false;
}

void ReaderRegistry::writerFence() const {
  if (!processFences.load(std::memory_order_relaxed)) {
    return;
  }
  // Another thread counts its read locks with plain stores only in a record it uses, or in the
  // one it handed back as it ended, where its thread-local objects release what they still hold.
  // One that takes a record now does so under the mutex the caller holds, and sees what the
  // caller stored; releases on other threads than the reader's fence for themselves.
  ReaderRecord const* const own = ReaderRecord::existing();
  for (ReaderRecord const* record : records) {
    if (record != own && (record->inUse || record->holdsReads())) {
      ProcessFence::run();
      return;
    }
  }
}

void ReaderRegistry::wakeWriters() {
  ThreadSafe const* due = nullptr;
  {
    AnnotatedLock const lock(instance().mutex);
    writers.notify_all();
    due = WaitingDeaths::takeDue();
  }
  WaitingDeaths::finish(due);
}

}  // namespace Orvanta::detail
