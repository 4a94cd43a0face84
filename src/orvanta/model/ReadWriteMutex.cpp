#include "orvanta/model/ReadWriteMutex.h"

#include <algorithm>
#include <mutex>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/detail/lock/AnnotatedLock.h"
#include "orvanta/model/detail/lock/LockCheck.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "orvanta/model/detail/lock/ReaderSlot.h"
#include "orvanta/model/detail/lock/ThreadSerial.h"
#include "orvanta/model/detail/lock/WaitingDeaths.h"

namespace Orvanta {

using detail::AnnotatedLock;
using detail::ReaderRecord;
using detail::ReaderRegistry;
using detail::ReaderSlot;
using detail::ThreadSerial;

// A marked slot word is never another lock's address.
static_assert(alignof(ReadWriteMutex) > (ReaderSlot::kDying | ReaderSlot::kDead));

namespace {

// The listed reads and write levels the calling thread took and has not itself released: while
// there are none, it reads no lock but through its record's slots. One released by another
// thread stays counted, which only makes the answer cautious.
constinit thread_local int tHeldOtherwise = 0;

// Gives up a read lock the calling thread counted in `slot` while the registry's mutex is
// held.
void leave(ReaderSlot& slot) ORVANTA_REQUIRES(ReaderRegistry::instance().mutex) {
  slot.left.fetch_add(1, std::memory_order_seq_cst);
  if (ReaderRegistry::waiting.load(std::memory_order_seq_cst) > 0) {
    ReaderRegistry::instance().writers.notify_all();
  }
}

}  // namespace

// ---- ScopedReadLock

void ReadWriteMutex::ScopedReadLock::refuse() {
  throw OrvantaException("read lock refused: the lock died while the read waited");
}

void ReadWriteMutex::ScopedReadLock::releaseSlowly() {
  if (kind_ == Kind::kWriterLevel) {
    mutex_->unlockWrite();
  } else if (kind_ == Kind::kThread) {
    mutex_->unlockThread(reader_);
  }
}

void ReadWriteMutex::ScopedReadLock::holdAgain(ScopedReadLock const& held) {
  switch (held.kind_) {
    case Kind::kSlot:
    case Kind::kOwnSlot:
      // Counted in the same slot: a lock that dies meanwhile waits for it, or has died and
      // then holds it harmlessly.
      detail::ReaderRegistry::enter(*held.slot_);
      break;
    case Kind::kWriterLevel:
    case Kind::kThread:
      held.mutex_->readAgain(held.kind_, held.reader_);
      break;
    case Kind::kNone:
      return;
  }
  mutex_ = held.mutex_;
  slot_ = held.slot_;
  reader_ = held.reader_;
  kind_ = held.kind_ == Kind::kSlot ? Kind::kOwnSlot : held.kind_;
}

// ---- ScopedWriteLock

ReadWriteMutex::ScopedWriteLock::ScopedWriteLock(ReadWriteMutex& mutex) : mutex_(&mutex) {
  mutex_->lockWrite();
}

ReadWriteMutex::ScopedWriteLock::~ScopedWriteLock() {
  mutex_->unlockWrite();
}

// ---- ReadWriteMutex

ReadWriteMutex::ReadWriteMutex() = default;

ReadWriteMutex::~ReadWriteMutex() {
  // No slot bound to this lock since its reads last ended (or ever): no read to wait for. Every
  // thread that bound one kept the lock alive meanwhile (through its project, or a part that
  // shares it), and the caller has seen those owners go; so it is mostly for a lock whose
  // project ended its reads as it began to die (`retireReads`).
  if (bindings_.load(std::memory_order_relaxed) == bindingsEnded_) {
    ORVANTA_LOCK_INVARIANT(diesIdle());
    return;
  }
  AnnotatedLock guard(ReaderRegistry::instance().mutex);
  checkDeath();
  // No thread bound a slot to this lock while it died: only one that reached the lock through
  // neither its project nor a slot, which nothing kept alive, could have.
  bool const bound = endOtherThreadsReads(guard);
  ORVANTA_LOCK_INVARIANT(!bound);
}

void ReadWriteMutex::retireReads() {
  AnnotatedLock guard(ReaderRegistry::instance().mutex);
  endOtherThreadsReads(guard);
}

bool ReadWriteMutex::endOtherThreadsReads(AnnotatedLock& guard) {
  // Read before the marks: a binding counted by then is marked below; one counted later makes
  // the lock's death end reads again.
  std::uint64_t const bindings = bindings_.load(std::memory_order_acquire);
  std::uintptr_t const self = address();
  std::uintptr_t const dying = self | ReaderSlot::kDying;
  // Only the slots bound to this lock: a reader that finds its slot marked gives up before it
  // touches this mutex; one that counted its read lock before the mark is waited for. A slot
  // an earlier lock at this address left dead holds nothing of this one.
  bool marked = false;
  for (ReaderRecord* record : ReaderRegistry::instance().records) {
    for (ReaderSlot& slot : record->slots) {
      std::uintptr_t expected = self;
      marked =
          slot.lock.compare_exchange_strong(expected, dying, std::memory_order_seq_cst) || marked;
    }
  }
  bindingsEnded_ = bindings;
  // With no slot marked, only readers held back may remain, and no count needs fencing.
  if (!marked && waitingReaders_ == 0) {
    return false;
  }
  if (marked) {
    ReaderRegistry::instance().writerFence();
  }
  // The calling thread's own read locks are not waited for, even as the thread ends: a
  // thread-local object may hold a read and the project's last owner.
  ReaderRecord const* const own = ReaderRecord::callers();
  // Other threads' readers inside, and readers held back earlier, which were woken when the
  // last writer left but may not have run yet, or are still held back by a writer of a retiring
  // lock: each leaves the condition variable, refused (`enterHeldBack`), before this goes on.
  auto const othersRemain = [&]() ORVANTA_REQUIRES(ReaderRegistry::instance().mutex) {
    if (waitingReaders_ > 0) {
      return true;
    }
    for (ReaderRecord const* record : ReaderRegistry::instance().records) {
      if (record == own) {
        continue;
      }
      for (ReaderSlot const& slot : record->slots) {
        if (slot.held() > 0 && slot.lock.load(std::memory_order_relaxed) == dying) {
          return true;
        }
      }
    }
    return false;
  };
  if (othersRemain()) {
    ReaderRegistry::waiting.fetch_add(1, std::memory_order_seq_cst);
    ReaderRegistry::instance().writerFence();
    while (othersRemain()) {
      ReaderRegistry::instance().writers.wait(guard.waitable());
    }
    ReaderRegistry::waiting.fetch_sub(1, std::memory_order_seq_cst);
  }
  // The marks end. The calling thread's own read locks leave their slots dead until it releases
  // them.
  bool bound = false;
  for (ReaderRecord* record : ReaderRegistry::instance().records) {
    for (ReaderSlot& slot : record->slots) {
      std::uintptr_t const after = record == own && slot.held() > 0 ? self | ReaderSlot::kDead : 0;
      std::uintptr_t expected = dying;
      slot.lock.compare_exchange_strong(expected, after, std::memory_order_seq_cst);
      bound = bound || expected == self;
    }
  }
  return bound;
}

void ReadWriteMutex::checkDeath() const {
  ORVANTA_LOCK_INVARIANT(levels_ == 0 && waitingWriters_ == 0 && threadReadCount_ == 0);
  // With no writer holding or waiting, every reader held back has been woken: each leaves,
  // refused or on the live lock, and takes the registry's mutex meanwhile.
  ORVANTA_LOCK_INVARIANT(asleepReaders_ == 0);
}

bool ReadWriteMutex::diesIdle() const {
  AnnotatedLock const guard(ReaderRegistry::instance().mutex);
  checkDeath();
  if (waitingReaders_ != 0) {
    return false;
  }
  for (ReaderRecord const* record : ReaderRegistry::instance().records) {
    for (ReaderSlot const& slot : record->slots) {
      if (ReaderSlot::bindsReadsOf(slot.lock.load(std::memory_order_relaxed), address())) {
        return false;
      }
    }
  }
  return true;
}

bool ReadWriteMutex::writeLockedByThisThread() const {
  AnnotatedLock const lock(ReaderRegistry::instance().mutex);
  return levels_ > 0 && owner_ == ThreadSerial::current();
}

int ReadWriteMutex::waitingWriters() const {
  AnnotatedLock const lock(ReaderRegistry::instance().mutex);
  return waitingWriters_;
}

int ReadWriteMutex::waitingReaders() const {
  AnnotatedLock const lock(ReaderRegistry::instance().mutex);
  return waitingReaders_;
}

bool ReadWriteMutex::enterHeldBack(ReaderSlot& slot, ScopedReadLock& lock,
                                   ScopedReadLock::Kind kind) {
  // Counted, the read keeps this mutex alive while it queues; marked queued, it lets no other
  // reader in meanwhile.
  slot.queued.store(1, std::memory_order_release);
  AnnotatedLock guard(ReaderRegistry::instance().mutex, std::defer_lock);
  try {
    guard.lock();
  } catch (...) {
    slot.queued.store(0, std::memory_order_relaxed);
    ReaderRegistry::releaseAsOwner(slot);
    throw;
  }
  slot.queued.store(0, std::memory_order_relaxed);
  if (levels_ > 0 && owner_ == ThreadSerial::current()) {
    leave(slot);
    addLevel();  // the writer reads: one more level of its write lock
    lock.mutex_ = this;
    lock.kind_ = ScopedReadLock::Kind::kWriterLevel;
    return true;
  }
  while (!readerMayEnter(readers() - 1)) {
    leave(slot);
    sleepHeldBack(guard);
    // Uncounted while it waited, the reader did not hold back this mutex's destruction, which
    // has marked its slot and now waits for it to leave.
    if (slot.lock.load(std::memory_order_relaxed) != address()) {
      ReaderRegistry::instance().writers.notify_all();
      return false;
    }
    ReaderRegistry::enter(slot);
  }
  wakeHeldBackReaders();
  ORVANTA_LOCK_INVARIANT(countsHold());
  lock.mutex_ = this;
  lock.slot_ = &slot;
  lock.kind_ = kind;
  return true;
}

void ReadWriteMutex::lockReadAsThread(ScopedReadLock& lock) {
  std::uint64_t const self = ThreadSerial::current();
  AnnotatedLock guard(ReaderRegistry::instance().mutex);
  lock.mutex_ = this;
  if (levels_ > 0 && owner_ == self) {
    addLevel();
    lock.kind_ = ScopedReadLock::Kind::kWriterLevel;
    return;
  }
  while (!readerMayEnter(readers())) {
    sleepHeldBack(guard);
  }
  listRead(self);
  wakeHeldBackReaders();
  lock.reader_ = self;
  lock.kind_ = ScopedReadLock::Kind::kThread;
  ORVANTA_LOCK_INVARIANT(countsHold());
}

void ReadWriteMutex::readAgain(ScopedReadLock::Kind kind, std::uint64_t reader) {
  AnnotatedLock const guard(ReaderRegistry::instance().mutex);
  if (kind == ScopedReadLock::Kind::kWriterLevel) {
    addLevel();
  } else {
    listRead(reader);
  }
  ORVANTA_LOCK_INVARIANT(countsHold());
}

void ReadWriteMutex::listRead(std::uint64_t reader) {
  auto const entry = std::find_if(threadReads_.begin(), threadReads_.end(),
                                  [reader](auto const& reads) { return reads.first == reader; });
  if (entry != threadReads_.end()) {
    ++entry->second;
  } else {
    threadReads_.emplace_back(reader, 1);
  }
  ++threadReadCount_;
  ++tHeldOtherwise;
}

void ReadWriteMutex::addLevel() {
  ++levels_;
  ++tHeldOtherwise;
}

bool ReadWriteMutex::mayBeHeldByCaller() const {
  if (tHeldOtherwise != 0) {
    return true;
  }
  ReaderRecord const* const record = ReaderRecord::callers();
  return record != nullptr && ReaderRegistry::reads(*record, address());
}

void ReadWriteMutex::lockWrite() {
  std::uint64_t const self = ThreadSerial::current();
  AnnotatedLock guard(ReaderRegistry::instance().mutex);
  if (levels_ > 0 && owner_ == self) {
    addLevel();  // re-entry
    return;
  }
  if (threadReads(ReaderRecord::callers(), self)) {
    throw OrvantaException("write lock requested while holding a read lock");
  }
  gate_.store(1, std::memory_order_seq_cst);
  ReaderRegistry::instance().writerFence();
  if (!writerMayEnter()) {
    ++waitingWriters_;
    ReaderRegistry::waiting.fetch_add(1, std::memory_order_seq_cst);
    ReaderRegistry::instance().writerFence();
    while (!writerMayEnter()) {
      ReaderRegistry::instance().writers.wait(guard.waitable());
    }
    ReaderRegistry::waiting.fetch_sub(1, std::memory_order_seq_cst);
    --waitingWriters_;
  }
  addLevel();
  owner_ = self;
  ORVANTA_LOCK_INVARIANT(countsHold());
}

void ReadWriteMutex::unlockWrite() {
  ThreadSafe const* due = nullptr;
  {
    // The wake-ups happen under the registry's mutex: once it is released another thread may
    // take the lock and destroy this mutex.
    AnnotatedLock const guard(ReaderRegistry::instance().mutex);
    if (owner_ == ThreadSerial::current()) {
      --tHeldOtherwise;
    }
    if (--levels_ == 0) {
      wakeAfterWrite();
    }
    ORVANTA_LOCK_INVARIANT(countsHold());
    due = detail::WaitingDeaths::takeDue();
  }
  detail::WaitingDeaths::finish(due);
}

void ReadWriteMutex::unlockThread(std::uint64_t reader) {
  ThreadSafe const* due = nullptr;
  {
    AnnotatedLock const guard(ReaderRegistry::instance().mutex);
    auto const entry = std::find_if(threadReads_.begin(), threadReads_.end(),
                                    [reader](auto const& reads) { return reads.first == reader; });
    if (entry != threadReads_.end() && --entry->second == 0) {
      *entry = threadReads_.back();
      threadReads_.pop_back();
    }
    --threadReadCount_;
    if (reader == ThreadSerial::current()) {
      --tHeldOtherwise;
    }
    ORVANTA_LOCK_INVARIANT(countsHold());
    if (ReaderRegistry::waiting.load(std::memory_order_seq_cst) > 0) {
      ReaderRegistry::instance().writers.notify_all();
      due = detail::WaitingDeaths::takeDue();
    }
  }
  detail::WaitingDeaths::finish(due);
}

int ReadWriteMutex::readers() const {
  return ReaderRegistry::instance().readersOf(address()) + threadReadCount_;
}

bool ReadWriteMutex::writerMayEnter() const {
  return levels_ == 0 && readers() == 0;
}

bool ReadWriteMutex::readerMayEnter(int othersInside) const {
  return levels_ == 0 && (othersInside > 0 || waitingWriters_ == 0);
}

bool ReadWriteMutex::countsHold() const {
  int listed = 0;
  for (auto const& reads : threadReads_) {
    if (reads.second < 1) {
      return false;
    }
    listed += reads.second;
  }
  bool const gated = gate_.load(std::memory_order_relaxed) != 0;
  return listed == threadReadCount_ && levels_ >= 0 && waitingWriters_ >= 0 &&
         waitingReaders_ >= 0 && gated == (levels_ > 0 || waitingWriters_ > 0) &&
         asleepReaders_ >= 0 && asleepReaders_ <= waitingReaders_ && (asleepReaders_ == 0 || gated);
}

bool ReadWriteMutex::threadReads(ReaderRecord const* record, std::uint64_t thread) const {
  if (record != nullptr && ReaderRegistry::reads(*record, address())) {
    return true;
  }
  return std::any_of(threadReads_.begin(), threadReads_.end(),
                     [thread](auto const& reads) { return reads.first == thread; });
}

void ReadWriteMutex::wakeAfterWrite() {
  if (waitingWriters_ > 0) {
    ReaderRegistry::instance().writers.notify_all();
    return;
  }
  gate_.store(0, std::memory_order_seq_cst);
  wakeHeldBackReaders();
}

void ReadWriteMutex::wakeHeldBackReaders() {
  if (waitingReaders_ > 0) {
    asleepReaders_ = 0;
    ++readerWakeups_;
    readersCondition_.notify_all();
  }
}

void ReadWriteMutex::sleepHeldBack(detail::AnnotatedLock& guard) {
  ++waitingReaders_;
  ++asleepReaders_;
  unsigned const wakeups = readerWakeups_;
  readersCondition_.wait(guard.waitable());
  if (readerWakeups_ == wakeups) {
    --asleepReaders_;  // woke by itself
  }
  --waitingReaders_;
}

}  // namespace Orvanta
