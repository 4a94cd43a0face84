#pragma once

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/detail/SameOwner.h"
#include "orvanta/model/detail/lock/LockPrimitives.h"
#include "orvanta/model/detail/lock/ReaderSlot.h"

namespace Orvanta {
class ProjectReadLock;
class ReadWriteMutex;
class ThreadSafe;
}  // namespace Orvanta

namespace Orvanta::detail {

// A reading thread's memory of its latest search through a shared, unchanging table under the
// read lock: the table and the position found. Only a guess, which the next search of the same
// table checks before it searches again: reads in playback order find their position there.
struct SearchMemory {
  void const* table = nullptr;
  std::size_t position = 0;
};

// The reader slots of one thread, on cache lines of their own so that readers on different
// threads never write to a shared line. Records are never freed: a read lock may be released
// after its thread ended. A record passes to a new thread only once every read lock taken
// through it has been released.
//
// Exported although internal: the read locks' inline fast path reads the thread's record in
// the host's code too, and host and library must share one.
struct ORVANTA_EXPORT ReaderRecord {
  static constexpr std::size_t kSlots = kReaderSlots;

  ReaderRecord();
  ~ReaderRecord();
  ReaderRecord(ReaderRecord const&) = delete;
  ReaderRecord& operator=(ReaderRecord const&) = delete;

  // The calling thread's record, made (or reused) on its first call; null once the thread has
  // handed it back as it ends. Throws `std::bad_alloc` when a record cannot be made, having
  // taken none (and `std::system_error` when the process has no thread-specific key left for
  // the hand-back).
  static ReaderRecord* current() {
    if (ReaderRecord* const record = tCurrent) {
      return record;
    }
    return adopt();
  }
  // The calling thread's record, or null when it has none; never makes one.
  static ReaderRecord* existing() { return tCurrent; }
  // The calling thread's record as `existing`, and also the one it handed back as it ended, for
  // as long as no other thread has taken that one since: the thread's thread-local objects end
  // after the hand-back and may still hold read locks through it. A record another thread took
  // meanwhile is that thread's, also once it has handed it back in turn. Null when it has
  // neither. Under the registry's mutex.
  static ReaderRecord const* callers();
  // Whether `record` is the calling thread's: its record, or the one it handed back as it ends
  // (a guard that a thread-local object holds may end then) while no other thread has taken it
  // since. For the lock's checks.
  static bool isCallers(ReaderRecord const& record);
  // Whether the calling thread may count in `slot`'s own counters: the slot is one of its
  // record's (`isCallers`). For the lock's checks.
  static bool mayCountOwn(ReaderSlot const& slot);
#if defined(ORVANTA_LOCK_SCHEDULED)
  // Hands the calling thread's record back as the thread's end does, then lets the thread take
  // a record again as a new thread would: the build that explores the lock's schedules plays a
  // thread of a scene on one system thread in run after run.
  static void handBackAndStartOver();
#endif

  // A slot bound to `lock`, binding a free one when none is; null when every slot is busy.
  // Slots keyed to a project are used only when `keyedToo` is true.
  ReaderSlot* slotFor(ReadWriteMutex const* lock, bool keyedToo) {
    auto const address = reinterpret_cast<std::uintptr_t>(lock);
    for (std::size_t i = 0; i < kSlots; ++i) {
      if (slots[i].lock.load(std::memory_order_relaxed) == address && (keyedToo || !keyed[i])) {
        return &slots[i];
      }
    }
    return bind(*lock);
  }
  // The slot keyed to `project` (see `key`), or null. The slot found last is asked first: a
  // thread mostly reads one project many times in a row.
  ReaderSlot* slotKeyedTo(std::weak_ptr<ThreadSafe const> const& project) {
    if (isKeyedTo(lastKeyed, project)) {
      return &slots[lastKeyed];
    }
    for (std::size_t i = 0; i < kSlots; ++i) {
      if (isKeyedTo(i, project)) {
        lastKeyed = i;
        return &slots[i];
      }
    }
    return nullptr;
  }
  // Whether `slot`, one of this record's, is keyed to `project`.
  bool keyedTo(ReaderSlot const& slot, std::weak_ptr<ThreadSafe const> const& project) const {
    return isKeyedTo(static_cast<std::size_t>(&slot - slots.data()), project);
  }
  // Whether read locks are held through any of the slots.
  bool holdsReads() const;
  // Remembers that `slot` was bound through `project`, whose lock it then finds without
  // asking the project.
  void key(ReaderSlot* slot, std::weak_ptr<ThreadSafe const> const& project);
  // Forgets the project of `slot`.
  void unkey(ReaderSlot* slot);

  alignas(128) std::array<ReaderSlot, kSlots> slots;

  // Only the owning thread touches what follows.
  alignas(128) std::array<std::weak_ptr<ThreadSafe const>, kSlots> projects;
  std::array<bool, kSlots> keyed{};
  std::size_t nextVictim = 0;
  std::size_t lastKeyed = 0;  // the slot `slotKeyedTo` found last
  // The latest made of the thread's live guards from `ProjectReadLock`'s constructor: the head
  // of its chain (see `ReadWriteMutex`).
  ProjectReadLock const* innermost = nullptr;
  // The thread's latest search (see `ProjectReadLock::searchMemory`).
  SearchMemory search;

  bool inUse = false;  // guarded by the registry's mutex
  // Locked, under the registry's mutex, by the thread that takes the record until it hands the
  // record back: a robust mutex, which the system marks when its holder ends without unlocking
  // it. A thread whose first read comes in the last round of its thread-specific data's
  // destructors sets the hand-back's key too late for that key's destructor to run; the next
  // thread that looks for a record finds the mark so and takes the record back.
  pthread_mutex_t takerMark;
  // The thread that took the record last (`ThreadSerial`), set under the registry's mutex as it
  // takes it and kept once it hands the record back: a thread that ended owns the record it
  // handed back only while this still names it. Read without the mutex by the lock's checks.
  LockAtomic<std::uint64_t> taker{0};

 private:
  friend struct RecordReturn;

  static ReaderRecord* adopt();
  // The record the calling thread handed back as it ended, while no other thread has taken it
  // since; otherwise null.
  static ReaderRecord const* handedBack();
  // Hands the calling thread's record back as the thread ends; read locks still held through
  // it (by objects handed to other threads) keep it from passing to a new thread until they
  // are released.
  static void handBack();
  // Binds a free slot, or the next idle one, to `lock`, which the caller keeps alive; null when
  // every slot holds reads.
  ReaderSlot* bind(ReadWriteMutex const& lock);
  bool isKeyedTo(std::size_t i, std::weak_ptr<ThreadSafe const> const& project) const {
    return keyed[i] && sameOwner(projects[i], project);
  }

  // The calling thread's record; defined in the library alone, so that every host shares it.
  // In the compiler's own access model, so that the library loads late too (`dlopen`): a
  // program reads it with one load from the thread's block, the library and hosts that are
  // themselves shared objects through the dynamic loader's lookup.
  static constinit thread_local ReaderRecord* tCurrent;
};

}  // namespace Orvanta::detail
