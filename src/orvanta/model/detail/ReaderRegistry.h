#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/ThreadSafety.h"
#include "orvanta/model/detail/AnnotatedMutex.h"
#include "orvanta/model/detail/ReaderRecord.h"
#include "orvanta/model/detail/ReaderSlot.h"

namespace Orvanta::detail {

// What every project lock shares: one mutex for the slow paths (writers, readers held back by
// a writer, the writer's own reads, and dying locks), the records of every thread, and the
// condition on which writers wait for readers to leave.
//
// Exported although internal: a read lock released in the host's code reads `waiting`, which
// host and library must share.
struct ORVANTA_EXPORT ReaderRegistry {
  static ReaderRegistry& instance();

  // Sums the read locks held through slots bound to `lock`.
  int readersOf(std::uintptr_t lock) const ORVANTA_REQUIRES(mutex);
  // Whether `record` holds a read lock through a slot bound to `lock`.
  static bool reads(ReaderRecord const& record, std::uintptr_t lock);

  // Releases one read lock taken through `slot`, on any thread, and wakes the waiting writers
  // if there are any. Touches no project lock, which may be gone once the count is down.
  static void release(ReaderSlot& slot) {
    slot.count.fetch_sub(1, std::memory_order_seq_cst);
    if (waiting.load(std::memory_order_seq_cst) > 0) {
      instance().wakeWriters();
    }
  }
  void wakeWriters();

  // Threads waiting on `writers`: read by every release, so kept apart from the rest.
  // Defined in the library alone: a copy in a host's own code (an inline variable is one in
  // every shared object that uses it, and a plugin opened with RTLD_LOCAL after the library
  // keeps its own) would let a read lock released there miss a waiting writer.
  alignas(128) static constinit std::atomic<int> waiting;

  AnnotatedMutex mutex;
  std::condition_variable writers;  // with `mutex`
  std::vector<ReaderRecord*> records ORVANTA_GUARDED_BY(mutex);
};

}  // namespace Orvanta::detail
