#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/ThreadSafety.h"
#include "orvanta/model/detail/ReaderRecord.h"
#include "orvanta/model/detail/ReaderRegistry.h"
#include "orvanta/model/detail/ReaderSlot.h"

namespace Orvanta {

class ProjectReadLock;

// The project lock: many readers, or one writer who may re-enter the write lock and may also
// take read locks (each counts as one more level of its write lock), so that code running
// inside a command calls the same read accessors as the host.
//
// Admission:
// - a read lock is granted while the lock is free or held by readers, even when a writer
//   waits: a reader that is already inside may always nest another read;
// - it is held back while a writer holds the lock, and while the lock is free but a writer
//   waits;
// - when the lock becomes free a waiting writer is woken before waiting readers, and readers
//   are woken (all of them) only when no writer waits.
// A new reader therefore joins readers already inside while a writer waits, so readers that
// keep overlapping can hold a command back for as long as they keep coming: hosts keep their
// reads short.
//
// There is no upgrade from a read lock to the write lock: a thread that asks for the write lock
// while holding a read lock it took on this mutex gets an `OrvantaException` instead of waiting
// for itself forever. A read lock counts for the thread that took it until it is released, on
// whichever thread that happens.
//
// Cost: while no writer holds or waits for the lock, a read lock and its release touch only
// counters of the calling thread and read one word of the lock that only writers change, so
// readers on different threads do not slow each other down. Writers, readers held back by a
// writer and the writer's own reads go through one process-wide mutex; a writer looks at the
// read counters of every thread that reads. Where the kernel can fence every thread of the
// process (Linux), a read lock taken by `ProjectReadLock` and released on the same thread
// runs no read-modify-write and no fence of the processor; a writer then fences every thread
// once it has raised the gate, a system call, when other threads than its own have read
// (`detail::ReaderRegistry`).
//
// Model objects read through `ProjectReadLock`, which also finds the lock from the project.
//
// Being re-entrant, it is not a lock to clang's thread-safety analysis, which knows none; the
// state of its slow paths is, and is checked against the registry's mutex that guards it.
class ORVANTA_EXPORT ReadWriteMutex {
 public:
  // Holds a read lock for its lifetime.
  class ScopedReadLock {
   public:
    explicit ScopedReadLock(ReadWriteMutex& mutex);
    ~ScopedReadLock() { release(); }

    ScopedReadLock(ScopedReadLock const&) = delete;
    ScopedReadLock& operator=(ScopedReadLock const&) = delete;

   private:
    friend class ReadWriteMutex;
    friend class ProjectReadLock;

    // How the read lock is held.
    enum class Kind : unsigned char {
      kNone,         // not at all
      kSlot,         // through a read counter of the thread that took it, released anywhere
      kOwnSlot,      // the same, released on the thread that took it
      kWriterLevel,  // as one more level of the write lock its thread owns
      kThread,       // in the list of reading threads (a thread without a free counter)
    };

    ScopedReadLock() = default;
    // Whether this holds the read lock of `mutex`, a live lock: not when it holds none, nor
    // when the lock it held has died (its slot then keeps the dying mark until released).
    bool holds(ReadWriteMutex const* mutex) const {
      if (kind_ == Kind::kSlot || kind_ == Kind::kOwnSlot) {
        return slot_->lock.load(std::memory_order_relaxed) == mutex->address();
      }
      return kind_ != Kind::kNone && mutex_ == mutex;
    }
    void release() {
      if (kind_ == Kind::kOwnSlot) {
        detail::ReaderRegistry::releaseAsOwner(*slot_);
      } else if (kind_ == Kind::kSlot) {
        detail::ReaderRegistry::release(*slot_);
      } else if (kind_ != Kind::kNone) {
        releaseSlowly();
      }
      kind_ = Kind::kNone;
    }
    void releaseSlowly();

    ReadWriteMutex* mutex_ = nullptr;
    detail::ReaderSlot* slot_ = nullptr;  // kSlot
    std::thread::id reader_;              // kThread
    Kind kind_ = Kind::kNone;
  };

  // Holds the write lock (or one more level of it) for its lifetime. Throws `OrvantaException`
  // "write lock requested while holding a read lock" when the calling thread holds a read lock
  // on this mutex and does not own its write lock.
  class ScopedWriteLock {
   public:
    explicit ScopedWriteLock(ReadWriteMutex& mutex);
    ~ScopedWriteLock();

    ScopedWriteLock(ScopedWriteLock const&) = delete;
    ScopedWriteLock& operator=(ScopedWriteLock const&) = delete;

   private:
    ReadWriteMutex* mutex_;
  };

  ReadWriteMutex();
  // Waits until every read lock that another thread holds on it has been released (a read
  // racing the release of the project's last owner finishes on a live lock), and until every
  // reader it held back has woken and left: a reader that did not hold it when its destruction
  // began is refused (see `ProjectReadLock`). Read locks of the destroying thread are released
  // harmlessly later. No write lock may be held or waited for.
  ~ReadWriteMutex();

  ReadWriteMutex(ReadWriteMutex const&) = delete;
  ReadWriteMutex& operator=(ReadWriteMutex const&) = delete;

  // Whether the calling thread holds the write lock; an answer that no other thread can make
  // stale.
  bool writeLockedByThisThread() const;

  // Diagnostics: the number of threads blocked waiting for the write lock, and for a read
  // lock. The answer may be stale as soon as it is returned.
  int waitingWriters() const;
  int waitingReaders() const;

 private:
  friend class ProjectReadLock;

  // Completes a read lock into `lock` that the calling thread has just counted in `slot`, one
  // of its slots bound to this mutex (`ReaderRegistry::enter`): done unless
  // a writer holds or waits. `kind` is how the lock is released: `kSlot` or `kOwnSlot`. False,
  // with nothing held or counted, when this mutex began to die while the caller was held back:
  // only a caller that keeps neither the mutex nor its project alive meets that.
  bool enterThrough(detail::ReaderSlot& slot, ScopedReadLock& lock, ScopedReadLock::Kind kind) {
    // Pairs with a writer raising the gate and then reading the counts: one of the two sees
    // the other.
    if (gate_.load(std::memory_order_seq_cst) != 0) {
      return enterHeldBack(slot, lock, kind);
    }
    lock.mutex_ = this;
    lock.slot_ = &slot;
    lock.kind_ = kind;
    return true;
  }
  // The same when a writer holds or waits.
  bool enterHeldBack(detail::ReaderSlot& slot, ScopedReadLock& lock, ScopedReadLock::Kind kind);
  // A read lock for a thread without a free counter.
  void lockReadAsThread(ScopedReadLock& lock);
  void lockWrite();
  void unlockWrite();
  void unlockThread(std::thread::id reader);

  // The following run under the registry's mutex.
  int readers() const ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  bool writerMayEnter() const ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  bool readerMayEnter(int othersInside) const
      ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  bool threadReads(std::thread::id thread) const
      ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  void wakeAfterWrite() ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);

  std::uintptr_t address() const { return reinterpret_cast<std::uintptr_t>(this); }

  // Non-zero while a writer holds or waits for the lock: readers then take the slow path.
  // Alone on its cache line, which every reader reads and only writers write.
  alignas(128) std::atomic<int> gate_{0};

  // Waited on with the registry's mutex.
  std::condition_variable readersCondition_;
  // The writer; meaningful only while levels_ is above 0.
  std::thread::id owner_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex);
  // The owner's write locks plus the read locks it took while writing.
  int levels_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
  int waitingWriters_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
  int waitingReaders_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
  // Read locks of threads without a free counter, per thread, and their number.
  std::vector<std::pair<std::thread::id, int>> threadReads_
      ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex);
  int threadReadCount_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
};

inline ReadWriteMutex::ScopedReadLock::ScopedReadLock(ReadWriteMutex& mutex) {
  detail::ReaderRecord* const record = detail::ReaderRecord::current();
  detail::ReaderSlot* const slot = record != nullptr ? record->slotFor(&mutex, true) : nullptr;
  if (slot == nullptr) {
    mutex.lockReadAsThread(*this);
    return;
  }
  detail::ReaderRegistry::enter(*slot);
  // The caller keeps `mutex` alive, so it is never refused here.
  static_cast<void>(mutex.enterThrough(*slot, *this, Kind::kSlot));
}

}  // namespace Orvanta
