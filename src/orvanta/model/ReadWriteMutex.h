#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/ThreadSafety.h"
#include "orvanta/model/detail/lock/LockCheck.h"
#include "orvanta/model/detail/lock/LockPrimitives.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "orvanta/model/detail/lock/ReaderSlot.h"

namespace Orvanta {

class ProjectReadLock;
namespace detail {
class AnnotatedLock;
struct WaitingDeaths;
}  // namespace detail

// The project lock: many readers, or one writer who may re-enter the write lock and may also
// take read locks (each counts as one more level of its write lock), so that code running
// inside a command calls the same read accessors as the host.
//
// Admission:
// - a read lock is granted while the lock is free or held by readers, even when a writer
//   waits: a reader that is already inside may always nest another read;
// - it is held back while a writer holds the lock, and while the lock is free but a writer
//   waits; a reader held back is woken as soon as that no longer holds: when the writer leaves
//   with no other writer waiting, and when another reader is let in while it waits;
// - when a writer leaves, a waiting writer is woken before waiting readers, which are woken
//   (all of them) when no writer waits.
// A new reader therefore joins readers already inside while a writer waits, so readers that
// keep overlapping can hold a command back for as long as they keep coming: hosts keep their
// reads short.
//
// There is no upgrade from a read lock to the write lock: a thread that asks for the write lock
// while holding a read lock it took on this mutex gets an `OrvantaException` instead of waiting
// for itself forever. A read lock counts for the thread that took it until it is released, on
// whichever thread that happens, and only for that thread: a thread made after it ended is
// another thread, whatever `std::thread::id` it gets. A thread's read locks still count for it
// while its thread-local objects end, after it has handed its record back. A thread hands its
// record back as its thread-local objects end or, when its first read comes after they have
// ended (in a POSIX thread-specific-data destructor), as its thread-specific data ends; one whose
// first read comes in the last round of those destructors, too late for either, leaves its record
// marked as its thread's end (a robust mutex), and the next thread that looks for a record takes
// it back.
//
// A process made by `fork` while other threads of its parent used project locks may use none of
// them, nor free a project: the child inherits those threads' read locks still counted, with no
// thread left to release them (a writer there waits for ever, and so does a dying lock), and may
// inherit the registry's mutex held. Such a child may do only what POSIX allows it after a fork
// of a process with threads (`exec`, and what is async-signal-safe). A child of a process in
// which no thread but the forking one has used a project lock may use them as its parent did.
//
// Cost (measured in bench/lock_bench.cpp): while no writer holds or waits for the lock, a read
// lock and its release touch only counters of the calling thread and read one word of the lock
// that only writers change, so readers on different threads do not slow each other down.
// Writers, readers held back by a writer and the writer's own reads go through one
// process-wide mutex; a writer looks at the read counters of every thread that reads. Where the
// kernel can fence every thread of the process (Linux), a read lock taken by `ProjectReadLock`
// and released on the same thread runs no read-modify-write and no fence of the processor; a
// writer then fences every thread once it has raised the gate, a system call, when another
// thread reads or may still release a read (`detail::ReaderRegistry`).
//
// Model objects read through `ProjectReadLock`, which also finds the lock from the project.
//
// ---- States
//
// A read lock, while it is held, is one of (`ScopedReadLock::Kind`):
// - counted (`kSlot`, `kOwnSlot`): one more `entered` than released in a slot of the reading
//   thread whose word is this lock's address (`detail::ReaderSlot`), until one more `left`
//   (released on that thread) or `leftElsewhere` (on any other). `ProjectReadLock` reaches the
//   slot either keyed, through the slot its thread bound when it last read the project, asking
//   the project nothing and keeping it alive by nothing but the count; or through the project,
//   which the guard holding the read then keeps alive until the read is released. A keyed read may
//   so race its project's release: it saves every read a change of the project's reference count, a
//   line of memory that all reading threads would otherwise write in turn, and costs a second look
//   at the slot's word after counting and, for a reader held back when the lock dies, a refusal;
// - a writer level (`kWriterLevel`): a read of the thread that owns the write lock, one more of
//   `levels_`;
// - listed (`kThread`): one more in `threadReads_` under the reading thread's serial
//   (`detail::ThreadSerial`), for a thread whose slots are all busy or that has handed its record
//   back; its guard keeps the project alive.
//
// A counted read lock is taken by counting it, then reading `gate_`: zero, it is held. Until it
// has read the gate, the reader is in the fast path's window: counted, and taken for inside by
// anyone who counts readers. Otherwise it is queued: it marks its slot `queued`, still counted
// (which keeps the lock alive), and waits for the registry's mutex; a queued read is counted but
// not inside, and lets no other reader in. Holding the mutex, it clears the mark and enters if
// it may (`enterHeldBack`); if not it is held back: it uncounts itself and waits on
// `readersCondition_`, one of `waitingReaders_` and, until a wake-up reaches it, of
// `asleepReaders_`; woken, it counts itself again and asks again. A keyed reader that wakes to
// find its slot marked dying is refused: it leaves holding and counting nothing, and
// `ProjectReadLock` throws the project-gone exception. No other reader is ever refused: the
// project, or the caller, keeps the lock alive while it waits.
//
// The guards of a thread (`ProjectReadLock` from the constructor) form its chain: from its
// record's `innermost`, the latest made, through each guard's `enclosing_`, the one made before
// it, every live guard of the thread. A guard made while a guard of the chain holds this lock is
// nested: it holds and counts nothing, and names that guard its `holder_` (a guard that holds its
// lock itself names no holder). A guard leaves the chain wherever it is when it ends; a holder that
// ends while guards are nested in it hands its read lock to the oldest of them, which the others
// are then nested in. A thread that ends takes its guards out of the chain, and each nested guard
// then counts a read of its own.
//
// A slot's word is one of
//   0           unbound;
//   L           bound to L, a live lock;
//   L | kDying  L's destructor runs;
//   L | kDead   L has died while the thread that destroyed it held read locks through the slot:
//               they hold nothing of any lock, and are released later, harmlessly.
// and changes only so:
//   0, or any word with held() = 0  ->  L           its own thread binds it
//   L                               ->  L | kDying  L's destructor begins (every slot)
//   L | kDying                      ->  0           L's destructor ends, but for:
//   L | kDying                      ->  L | kDead   a slot of the destroying thread holding reads
//
// A lock dies (`~ReadWriteMutex`) when its project's last owner lets go, with no writer inside
// or waiting: it marks its slots, fences, and waits under the registry's mutex until no slot of
// another thread marked L | kDying holds a read and no reader it held back is still waiting
// (each woken reader leaves: it finishes on the live lock if it counted itself before the mark,
// and is refused otherwise); then it ends its marks. A lock made later at the same address is a
// new lock, bound by no slot, and its death waits for nothing an earlier lock marked there. A
// project whose parts keep its lock alive (`ThreadSafe::sharedMutex`) runs the same marks and wait
// as it begins to die (`retireReads`), while a writer may still hold the lock: the readers that
// writer holds back are then refused once it leaves, and the lock lives on for its parts. A lock
// that no slot has been bound to since its reads last ended (or ever), as one whose reads were
// retired mostly is, has nothing to mark or wait for, and dies without the registry's mutex: it
// counts its bindings, each by a thread that kept it alive meanwhile and whose letting go the
// dying thread has seen; marks end every binding made before, and a reader waits only through a
// bound slot or while it keeps the lock alive.
//
// A project owned through `ThreadSafe::Deleter` never dies on a thread that holds a read of its
// lock: its death waits in the registry's chain (`detail::WaitingDeaths`), with `waiting`
// raised by one so that each release asks the registry, until a release leaves that thread with
// no read of the lock (counted in its record, listed under its serial, or a level of the write
// lock); the releasing thread then finishes it, or leaves it waiting for its own reads.
//
// ---- Memory orders
//
// Each atomic operation of the lock and why its order is the one it needs, so that a weaker one
// is a visible change. The scheduled scenes (below) run x86's order: they ignore the order a
// load asks for, take every read-modify-write for a full fence and do not model the compiler. A
// relaxed read-modify-write where a sequentially consistent one is needed, or a compiler barrier
// removed, passes them, though on AArch64 or under the C++ model the first lets a writer sleep
// for ever; this table, not the scenes, guards those.
//
// The two store-then-load pairs (`ReaderRegistry`): a reader counts, then loads `gate_` (or
// releases, then loads `waiting`); a writer stores `gate_` (or counts itself in `waiting`),
// fences, then loads the counts. Each side must see the other's store or be seen.
//   reader's count, `entered`/`left` by the owner       a plain load and a release store, then a
//     (`countOwn`, writers fencing every thread)        seq_cst signal fence: the compiler keeps
//                                                       the count before the loads that follow,
//                                                       the writer's process-wide fence orders
//                                                       the processor; release publishes the
//                                                       slot's binding stored before it
//   the same where writers cannot fence every thread    seq_cst fetch_add: the reader's half of
//                                                       the store-then-load pair
//   `leftElsewhere` (a release on another thread),      seq_cst fetch_add: then loads `waiting`,
//     `left` in `leave` (under the registry's mutex)    the release's half of the second pair
//   `gate_` load in `enterThrough`                      seq_cst: the reader's load of the first
//                                                       pair; acquires the last writer's changes
//   `gate_` store 1 in `lockWrite`                      seq_cst: the writer's store of the pair
//   `gate_` store 0 in `wakeAfterWrite`                 seq_cst: at least release, as readers
//                                                       that see it enter without the mutex and
//                                                       must see the write; a write's cost
//   `gate_` load in `countsHold`                        relaxed: under the mutex, which every
//                                                       store to it holds
//   `waiting` fetch_add and fetch_sub (a writer, a      seq_cst: the writer's store of the second
//     dying lock)                                       pair, fenced before it loads the counts
//   `waiting` fetch_add and fetch_sub by a death that   seq_cst: raised before it looks at the
//     waits (`WaitingDeaths`)                           thread's reads again, so that a read of
//                                                       it released elsewhere meanwhile is seen
//                                                       there or sees `waiting` raised
//   `waiting` load after every release                  seq_cst: the release's load of the pair
//   `held` (`entered`, `left`, `leftElsewhere`) loads   seq_cst: the writer's loads of both pairs;
//                                                       the releases first, so that a read taken
//                                                       and released meanwhile is not missed
//   `queued` store 1 / its load in `inside`             release / acquire: a writer that sees the
//                                                       mark sees the count it covers, stored
//                                                       before it; it loads the mark first
//   `queued` store 0                                    relaxed: under the mutex, which every
//                                                       reader of the mark holds
//   a slot's `lock` store in `bind`                     relaxed: published by the count's release
//                                                       or read-modify-write that follows; writers
//                                                       load the word after the count
//   `bindings_` fetch_add in `bind` / its load as a     release / acquire: a lock that sees the
//     lock's reads end                                  binding counted marks the word stored
//                                                       before it; one that does not waits again
//                                                       at its death
//   `bindings_` load by the lock's destruction          relaxed: its thread's letting go of the
//                                                       lock's last owner orders every binding
//                                                       before it
//   a slot's `lock` loads by its owner (`slotFor`,      relaxed: only the owner binds it; a mark
//     `holds`, a keyed slot's first load)               of a dying lock is caught by the reload
//   the keyed slot's reload after counting              seq_cst: pairs with the dying lock's
//     (`ProjectReadLock`)                               seq_cst mark, fence and loads of the
//                                                       counts: the reader sees the mark or the
//                                                       dying lock sees the count
//   a slot's `lock` marked and unmarked by a dying      seq_cst compare-exchange: the other half
//     lock                                              of that pair
//   a slot's `lock` loads under the registry's mutex    relaxed: after the count's seq_cst loads,
//     (`readersOf`, `reads`, a dying lock's wait, a     which the binding precedes; marks are
//     reader woken)                                     stored under the mutex
//   `ReaderRegistry::processFences` store and loads     relaxed: stored once as the registry is
//                                                       made, before any record, never after
//   a record's `taker` store and loads                  relaxed: stored and loaded under the
//                                                       mutex, but by the lock's checks, which
//                                                       ask only of the caller's own record
//   the thread serial's counter (`ThreadSerial`)        relaxed: only its uniqueness counts
//
// ---- Invariants, in counts
//
// readers(L) is the sum of inside() (held() less a queued read) over the slots whose word is
// L or L | kDying, plus `threadReadCount_`: the readers inside and those in the fast path's window.
//
// Checked, where the registry's mutex is held and the lock is at rest between two of its
// operations, by builds configured with ORVANTA_LOCK_CHECKS (see `detail/lock/LockCheck.h`):
// - held() >= 0 for every slot, and a slot marked queued counts the queued read;
// - `threadReadCount_` = the sum of the counts in `threadReads_`, each >= 1;
// - `levels_`, `waitingWriters_`, `waitingReaders_` >= 0, and
//   0 <= `asleepReaders_` <= `waitingReaders_`;
// - `gate_` != 0 exactly while `levels_` > 0 or `waitingWriters_` > 0;
// - a held-back reader sleeps only while a writer holds or waits: `asleepReaders_` > 0 only
//   while `gate_` != 0;
// - a slot's `entered` and `left` change on the slot's own thread only, and a guard ends on the
//   thread that made it;
// - a read lock taken while the lock is kept alive is never refused;
// - L's destructor begins with `levels_` = `waitingWriters_` = `threadReadCount_` = 0, and no
//   thread binds a slot to L while it dies.
// Kept by the code and checked twice in CI: by the model of the protocol (detail/lock/protocol/,
// every interleaving of its scenes, scripts/check_lock_model.sh), and on this code itself, run
// under a scheduler that explores the schedules of small scenes with stores made visible one at a
// time as late as x86 allows (tests/scheduler/): every schedule within three deviations (a
// preemption, a store made visible early, a wake without notification) for the small scenes,
// two for most, one for the largest (the README names them) and in the address-sanitized build
// (none there for most of those), and further outside CI (scripts/lock_scenes_bound3.sh). Each is
// named as both checks name it when it fails:
// - exclusion: a writer enters only when readers(L) = 0 and no other thread writes, a reader only
//   when `levels_` = 0 unless it is the writer's own read;
// - heldBackReadersAwake: while no thread holds the registry's mutex, no held-back reader sleeps
//   while the lock is held by readers and by no writer. Every wake-up of held-back readers is made
//   under that mutex, in the section that lets them in (a writer leaving drops the gate, then
//   notifies): inside one, a wake-up may be under way;
// - letInOnReadersInside: a reader is let in while a writer waits only on readers that are inside
//   or in the fast path's window, never on readers queued or held back. The window is a few
//   instructions (count, read the gate, mark the slot queued), in which a reader let in on one
//   that then finds the gate raised may enter a lock that was in truth free while a writer
//   waited;
// - deathEndsClean: L's destructor ends with `waitingReaders_` = 0 and no slot whose word is L or
//   L | kDying;
// - noDeathUnderAnotherRead: L's destructor never ends while another thread holds a read of L;
// - heldBackRefusedOnceDying: a reader held back, asleep and so uncounted when L begins dying, is
//   refused on waking, never let in: L's destructor did not wait for it, and L's project has
//   gone. The model writes this refusal as a step of its own (`eh_woken`); the scenes check it;
// - noTouchAfterDeath: nothing touches L once its destructor has ended;
// - noThreadWaitsForEver: no thread waits for ever in the scenes played: readers of two projects
//   reading inside each other's locks with a writer on each, a writer of one reading the other, a
//   lock dying while a reader is held back and a keyed reader waits, and a thread ending while
//   thread-local objects hold its guards.
//
// Being re-entrant, it is not a lock to clang's thread-safety analysis, which knows none; the
// state of its slow paths is, and is checked against the registry's mutex that guards it.
class ORVANTA_EXPORT ReadWriteMutex {
 public:
  // Holds a read lock for its lifetime.
  class ScopedReadLock {
   public:
    // Throws `OrvantaException` "read lock refused: the lock died while the read waited" when
    // `mutex` began to die while a writer held the read back: the caller did not keep it alive.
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
    // Takes a read lock of `mutex`, as the constructor does; false, holding nothing, where the
    // constructor throws.
    [[nodiscard]] bool enter(ReadWriteMutex& mutex);
    // The constructor's refusal.
    [[noreturn]] static void refuse();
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
    // Takes over the read lock `other` holds, which then holds none.
    void takeFrom(ScopedReadLock& other) {
      mutex_ = other.mutex_;
      slot_ = other.slot_;
      reader_ = other.reader_;
      kind_ = std::exchange(other.kind_, Kind::kNone);
    }
    // Holds one more read of what `held`, a read lock of the calling thread, holds (nothing of
    // a lock that has died), the same way and without waiting: a thread inside may always read
    // again.
    void holdAgain(ScopedReadLock const& held);

    ReadWriteMutex* mutex_ = nullptr;
    detail::ReaderSlot* slot_ = nullptr;  // kSlot
    std::uint64_t reader_ = 0;            // kThread: its thread (`detail::ThreadSerial`)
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

  // Ends the reads of a project that begins to die while its lock lives on (parts of it that
  // answer the lock keep it alive: see `ThreadSafe::sharedMutex`), as the lock's destruction would:
  // waits until every read lock that another thread holds through a slot bound to it has been
  // released, and every reader it holds back (a writer may still hold it) has woken and left, a
  // keyed reader refused; read locks of the calling thread hold nothing of it after. Readers
  // that reach the lock afterwards through something alive still read and write it as usual.
  void retireReads();

  // Whether the calling thread holds the write lock; an answer that no other thread can make
  // stale.
  bool writeLockedByThisThread() const;

  // Diagnostics: the number of threads blocked waiting for the write lock, and for a read
  // lock. The answer may be stale as soon as it is returned.
  int waitingWriters() const;
  int waitingReaders() const;

 private:
  friend class ProjectReadLock;
  friend struct detail::ReaderRecord;
  friend struct detail::WaitingDeaths;

  // Completes a read lock into `lock` that the calling thread has just counted in `slot`, one
  // of its slots bound to this mutex (`ReaderRegistry::enter`): done unless
  // a writer holds or waits. `kind` is how the lock is released: `kSlot` or `kOwnSlot`. False,
  // with nothing held or counted, when this mutex began to die while the caller was held back:
  // only a caller that keeps neither the mutex nor its project alive (a keyed one) meets that.
  [[nodiscard]] bool enterThrough(detail::ReaderSlot& slot, ScopedReadLock& lock,
                                  ScopedReadLock::Kind kind) {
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
  [[nodiscard]] bool enterHeldBack(detail::ReaderSlot& slot, ScopedReadLock& lock,
                                   ScopedReadLock::Kind kind);
  // A read lock for a thread without a free counter.
  void lockReadAsThread(ScopedReadLock& lock);
  // One more read of a lock the calling thread holds as `kind`, a writer level or listed.
  void readAgain(ScopedReadLock::Kind kind, std::uint64_t reader);
  void lockWrite();
  void unlockWrite();
  void unlockThread(std::uint64_t reader);

  // The following run under the registry's mutex.
  int readers() const ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  bool writerMayEnter() const ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  bool readerMayEnter(int othersInside) const
      ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  // Whether the thread whose record is `record` (null when it has none) and whose serial is
  // `thread` holds a read lock of this mutex: counted in the record, or listed.
  bool threadReads(detail::ReaderRecord const* record, std::uint64_t thread) const
      ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  // The same, or holds its write lock.
  bool heldBy(detail::ReaderRecord const* record, std::uint64_t thread) const
      ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex) {
    return (levels_ > 0 && owner_ == thread) || threadReads(record, thread);
  }
  // One more level of the write lock, for its owner: the calling thread.
  void addLevel() ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  // Whether the calling thread may hold a read lock of this mutex or its write lock: false only
  // when it holds none, known without the registry's mutex.
  bool mayBeHeldByCaller() const;
  // Lists one more read lock of `reader`, the calling thread.
  void listRead(std::uint64_t reader) ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  // Whether the counts of the lock at rest keep the invariants above (the registry's mutex
  // held): what `ORVANTA_LOCK_INVARIANT` asks after each change of them.
  bool countsHold() const ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  void wakeAfterWrite() ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  // Wakes every reader held back, which then asks again whether it may enter.
  void wakeHeldBackReaders() ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  // Holds the calling reader back until it is woken (or wakes by itself), giving up `guard`,
  // the registry's mutex, meanwhile.
  void sleepHeldBack(detail::AnnotatedLock& guard)
      ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  // The work of `retireReads` and of the destructor, holding the registry's mutex through
  // `guard`; true when a thread bound a slot to this lock meanwhile.
  bool endOtherThreadsReads(detail::AnnotatedLock& guard)
      ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  // Checks, as the lock dies, that no writer holds or waits for it and that no reader it held
  // back is still asleep.
  void checkDeath() const ORVANTA_REQUIRES(detail::ReaderRegistry::instance().mutex);
  // The same for a lock that dies with no slot bound to it since its reads last ended, and
  // whether no reader waits and no slot's word names it. For the lock's checks; takes the
  // registry's mutex.
  bool diesIdle() const;

  std::uintptr_t address() const { return reinterpret_cast<std::uintptr_t>(this); }

  // Non-zero while a writer holds or waits for the lock: readers then take the slow path.
  // Alone on its cache line, which every reader reads and only writers write.
  alignas(128) detail::LockAtomic<int> gate_{0};

  // Waited on with the registry's mutex.
  detail::LockCondition readersCondition_;
  // The writer (`detail::ThreadSerial`); meaningful only while levels_ is above 0.
  std::uint64_t owner_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
  // The owner's write locks plus the read locks it took while writing.
  int levels_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
  int waitingWriters_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
  int waitingReaders_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
  // Of the waiting readers, those no wake-up has reached since they began to wait; and the
  // number of wake-ups so far, by which a reader tells a wake-up from waking by itself.
  int asleepReaders_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
  unsigned readerWakeups_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
  // Read locks of threads without a free counter, per thread (`detail::ThreadSerial`), and
  // their number.
  std::vector<std::pair<std::uint64_t, int>> threadReads_
      ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex);
  int threadReadCount_ ORVANTA_GUARDED_BY(detail::ReaderRegistry::instance().mutex) = 0;
  // The slots bound to this lock so far (`ReaderRecord::bind`), and their number when its
  // reads last ended (`endOtherThreadsReads`, under the registry's mutex; read by the
  // destruction, which its thread's letting go of the lock precedes).
  mutable detail::LockAtomic<std::uint64_t> bindings_{0};
  std::uint64_t bindingsEnded_ = 0;
};

inline ReadWriteMutex::ScopedReadLock::ScopedReadLock(ReadWriteMutex& mutex) {
  if (!enter(mutex)) [[unlikely]] {
    refuse();
  }
}

inline bool ReadWriteMutex::ScopedReadLock::enter(ReadWriteMutex& mutex) {
  detail::ReaderRecord* const record = detail::ReaderRecord::current();
  detail::ReaderSlot* const slot = record != nullptr ? record->slotFor(&mutex, true) : nullptr;
  if (slot == nullptr) {
    mutex.lockReadAsThread(*this);
    return true;
  }
  detail::ReaderRegistry::enter(*slot);
  return mutex.enterThrough(*slot, *this, Kind::kSlot);
}

}  // namespace Orvanta
