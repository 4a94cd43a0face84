#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/ThreadSafety.h"
#include "orvanta/model/detail/lock/AnnotatedMutex.h"
#include "orvanta/model/detail/lock/LockCheck.h"
#include "orvanta/model/detail/lock/LockPrimitives.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ReaderSlot.h"

namespace Orvanta {
class ThreadSafe;
}  // namespace Orvanta

namespace Orvanta::detail {

// What every project lock shares: one mutex for the slow paths (writers, readers held back by
// a writer, the writer's own reads, and dying locks), the records of every thread, and the
// condition on which writers wait for readers to leave.
//
// Readers and writers meet in two places where each stores and then loads what the other
// stored: a reader counts itself in its slot and then reads the lock's gate (or releases and
// then reads `waiting`), a writer raises the gate (or counts itself waiting) and then reads
// the slots. Their loads are sequentially consistent, the writer's store too, and the writer
// runs `writerFence` between them. Where the kernel fences every thread for the writer, a
// reader counts itself with a plain store and a compiler barrier (`enter`, `releaseAsOwner`):
// a read lock takes and releases without one read-modify-write; reads are many and cheap,
// writes rare and pay for both (a system call, once other threads read). Elsewhere a reader
// counts itself with a sequentially consistent read-modify-write.
//
// Exported although internal: a read lock taken or released in the host's code reads
// `waiting` and `processFences`, which host and library must share.
struct ORVANTA_EXPORT ReaderRegistry {
  static ReaderRegistry& instance();

  // Sums the read locks inside `lock` through slots bound to it: held and not queued.
  int readersOf(std::uintptr_t lock) const ORVANTA_REQUIRES(mutex);
  // Whether `record` holds a read lock through a slot bound to `lock`.
  static bool reads(ReaderRecord const& record, std::uintptr_t lock);

  // Counts one more read lock in `slot`, one of the calling thread's, ordered before the
  // loads that follow (see above).
  [[gnu::always_inline]] static void enter(ReaderSlot& slot) {
    ORVANTA_LOCK_INVARIANT(ReaderRecord::mayCountOwn(slot));
    countOwn(slot.entered);
  }
  // A writer's fence between its store and its reading of the slots: the kernel's, on every
  // thread, while readers fence only for the compiler and another thread than the caller uses a
  // record, or has handed one back that still holds read locks (its thread-local objects release
  // them as it ends); none otherwise (the store and the loads pair with the readers'
  // sequentially consistent counting).
  void writerFence() const ORVANTA_REQUIRES(mutex);

  // Releases one read lock taken through `slot`, on any thread, and wakes the waiting writers
  // if there are any. Touches no project lock, which may be gone once the count is down.
  static void release(ReaderSlot& slot) {
    slot.leaveAnywhere();
    if (waiting.load(std::memory_order_seq_cst) > 0) {
      instance().wakeWriters();
    }
  }
  // The same, on the thread that owns `slot`.
  [[gnu::always_inline]] static void releaseAsOwner(ReaderSlot& slot) {
    ORVANTA_LOCK_INVARIANT(ReaderRecord::mayCountOwn(slot));
    countOwn(slot.left);
    if (waiting.load(std::memory_order_seq_cst) > 0) {
      instance().wakeWriters();
    }
  }
  // Wakes the waiting writers, and finishes the deaths that no longer wait (`WaitingDeaths`).
  void wakeWriters();

  // Threads waiting on `writers`, and deaths waiting for a thread's reads (`WaitingDeaths`): read
  // by every release, so kept apart from the rest.
  // Defined in the library alone: a copy in a host's own code (an inline variable is one in
  // every shared object that uses it, and a plugin opened with RTLD_LOCAL after the library
  // keeps its own) would let a read lock released there miss a waiting writer.
  alignas(128) static constinit LockAtomic<int> waiting;
  // Whether writers fence every thread (`ProcessFence`); set before the first record is made,
  // never changed after. Defined in the library alone, as `waiting` is.
  alignas(128) static constinit LockAtomic<bool> processFences;

  AnnotatedMutex mutex;
  LockCondition writers;  // with `mutex`
  std::vector<ReaderRecord*> records ORVANTA_GUARDED_BY(mutex);
  // The objects whose death waits for a thread's reads of their lock (`WaitingDeaths`).
  ThreadSafe const* deaths ORVANTA_GUARDED_BY(mutex) = nullptr;

 private:
  // Adds one to `counter`, one of a slot's that the calling thread alone writes, ordered before
  // the loads that follow (see above): a plain load and store while writers fence every thread
  // (publishing what the thread stored before), a read-modify-write otherwise. Always inline:
  // it is the whole of a read lock's own cost.
  [[gnu::always_inline]] static void countOwn(LockAtomic<std::uint32_t>& counter) {
    if (processFences.load(std::memory_order_relaxed)) [[likely]] {
      counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_release);
      std::atomic_signal_fence(std::memory_order_seq_cst);
    } else {
      counter.fetch_add(1, std::memory_order_seq_cst);
    }
  }
};

}  // namespace Orvanta::detail
