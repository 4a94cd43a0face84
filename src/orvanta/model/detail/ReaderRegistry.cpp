#include "orvanta/model/detail/ReaderRegistry.h"

#include <new>

#include "orvanta/model/detail/AnnotatedLock.h"

namespace Orvanta::detail {

alignas(128) constinit std::atomic<int> ReaderRegistry::waiting{0};

ReaderRegistry& ReaderRegistry::instance() {
  // Never destroyed: threads may end, and locks die, after static destruction began.
  alignas(ReaderRegistry) static unsigned char storage[sizeof(ReaderRegistry)];
  static ReaderRegistry* const registry = new (storage) ReaderRegistry();
  return *registry;
}

int ReaderRegistry::readersOf(std::uintptr_t lock) const {
  int readers = 0;
  for (ReaderRecord const* record : records) {
    for (ReaderSlot const& slot : record->slots) {
      // The count first: a reader binds its slot before it counts its read lock.
      int const count = slot.count.load(std::memory_order_seq_cst);
      if (count > 0 && slot.lock.load(std::memory_order_relaxed) == lock) {
        readers += count;
      }
    }
  }
  return readers;
}

bool ReaderRegistry::reads(ReaderRecord const& record, std::uintptr_t lock) {
  for (ReaderSlot const& slot : record.slots) {
    if (slot.lock.load(std::memory_order_relaxed) == lock &&
        slot.count.load(std::memory_order_relaxed) > 0) {
      return true;
    }
  }
  return false;
}

void ReaderRegistry::wakeWriters() {
  AnnotatedLock const lock(mutex);
  writers.notify_all();
}

}  // namespace Orvanta::detail
