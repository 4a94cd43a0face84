#pragma once

#include <atomic>
#include <cstdint>

#include "orvanta/model/detail/lock/LockPrimitives.h"

namespace Orvanta::detail {

// How one thread reads one project lock: the lock the slot is bound to and the read locks the
// thread holds through it. Only the thread that owns the slot binds it (while it holds none)
// and takes read locks through it; a read lock may be released on any thread, and writers of
// the bound lock read the slot to learn whether readers are inside.
//
// The read locks are counted as the ones taken and the ones released, each counter written by
// one thread only where it can be (the owner's entries and releases, which then need no
// read-modify-write: see `ReaderRegistry::enter`), and by a read-modify-write for releases on
// other threads. The counters only grow (modulo 2^32); their difference is what is held.
struct ReaderSlot {
  // The bound lock's address; 0 when unbound; with `kDying` added while that lock is being
  // destroyed, and `kDead` once it has been, while the destroying thread still held read locks
  // through the slot (see `ReadWriteMutex`). Lock addresses are aligned, so a marked word is
  // never another lock's address.
  LockAtomic<std::uintptr_t> lock{0};
  LockAtomic<std::uint32_t> entered{0};        // by the owning thread
  LockAtomic<std::uint32_t> left{0};           // by the owning thread
  LockAtomic<std::uint32_t> leftElsewhere{0};  // by any other thread
  // 1 while the owning thread, one of whose reads counted here found a writer, queues for the
  // registry's mutex to learn whether that read may enter: the read is counted but not inside
  // (see `ReadWriteMutex`). Set and cleared by the owning thread alone: cleared once it holds
  // the mutex, or as it gives the read up when it cannot take the mutex.
  LockAtomic<std::uint32_t> queued{0};

  static constexpr std::uintptr_t kDying = 1;
  static constexpr std::uintptr_t kDead = 2;

  // Whether `word`, a value of `lock`, binds the slot to a lock that has not begun to die.
  static bool bindsLiveLock(std::uintptr_t word) {
    return word != 0 && (word & (kDying | kDead)) == 0;
  }
  // Whether the reads counted under `word` are reads of the lock at `lock`: bound to it, or
  // marked while it ends other threads' reads (which it waits for, and which a lock that lives
  // on after, as a retiring one does, still counts among its readers).
  static bool bindsReadsOf(std::uintptr_t word, std::uintptr_t lock) {
    return word == lock || word == (lock | kDying);
  }

  // The read locks held through the slot: never fewer than were held when the call began
  // (the releases are read before the entries, so one taken and released meanwhile is not
  // missed). Sequentially consistent loads, which writers pair with readers' fences.
  int held() const {
    std::uint32_t const released =
        left.load(std::memory_order_seq_cst) + leftElsewhere.load(std::memory_order_seq_cst);
    return static_cast<int>(entered.load(std::memory_order_seq_cst) - released);
  }
  // The read locks held through the slot that are inside the lock: all but one queued. Read
  // under the registry's mutex; the mark is read first, so that a queued read's count is seen
  // with it.
  int inside() const {
    std::uint32_t const waiting = queued.load(std::memory_order_acquire);
    return held() - static_cast<int>(waiting);
  }
  // One read lock released by any thread.
  void leaveAnywhere() { leftElsewhere.fetch_add(1, std::memory_order_seq_cst); }
};

}  // namespace Orvanta::detail
