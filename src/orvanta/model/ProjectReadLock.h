#pragma once

#include <memory>
#include <type_traits>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"

namespace Orvanta {

class ProjectReadLock;
namespace detail {
template <typename Read>
std::invoke_result_t<Read const&> readUnderLock(std::weak_ptr<ThreadSafe const> const& project,
                                                Read const& read);
}  // namespace detail

// The read lock of model objects. A const accessor that reads model state holds one, made from
// the object's weak pointer to its project, for its whole duration:
//
//   T Thing::value() const {
//     ProjectReadLock lock(projectMutex());
//     return value_;
//   }
//
// It throws `DanglingWeakPtrException<ThreadSafe const>`, carrying the weak pointer, when the
// project is gone, was never set or hands out no lock, or when its lock cannot be entered;
// otherwise it holds the project's read lock (with the admission rules of `ReadWriteMutex`) until
// it dies, and that lock stays alive meanwhile: it is never constructed holding nothing. A
// project whose last owner lets go on another thread while a read holds its lock finishes dying
// only once the read is over (its lock's destruction waits for it). A project owned through
// `ThreadSafe::Deleter`, as every project is, whose last owner goes on a thread that holds reads
// of its lock, by whatever route (the thread's own code, a list, a shared read or scope, a guard
// of another object that kept it, a thread-local object's guard), finishes dying only once that
// thread's last read of its lock ends: it never dies under a read on the reading thread. A guard
// that finds the lock its thread remembers keeps the project alive by nothing while a writer
// holds it back: when the project goes meanwhile, the guard is refused as above once it wakes,
// holding nothing (`ReadWriteMutex` lists the lock's states).
//
// Cost: each thread remembers the locks of the projects it read lately, so a read neither asks
// the project for its lock nor changes a reference count that other threads share. A guard
// made while the same thread holds another guard of the same project lock (an accessor called
// from an accessor) takes no lock at all: the outer one holds it. A caller that may read inside
// a guard of its own asks `heldByInnermostGuard` first and then needs no guard at all.
//
// Guards made with the constructor end on the thread that made them, in any order: the reverse
// order of their making, as scopes end, is the cheap case; a guard that ends before a guard made
// after it unlinks itself from its thread's chain, and a guard nested in it then takes over its
// lock. Lists and iterators that keep a read lock beyond one call, or pass it to another
// thread, hold a `share`d one instead.
class ORVANTA_EXPORT ProjectReadLock {
 public:
  // Takes the read lock, waiting while another thread writes. A thread's first read also throws
  // `std::bad_alloc` when the thread's record of its reads cannot be made, and
  // `std::system_error` "no thread-specific key left for the project lock" when the process has
  // no thread-specific key left for the record's hand-back; either leaves nothing taken.
  explicit ProjectReadLock(std::weak_ptr<ThreadSafe const> const& project);
  // Releases the lock.
  ~ProjectReadLock();

  ProjectReadLock(ProjectReadLock const&) = delete;
  ProjectReadLock& operator=(ProjectReadLock const&) = delete;

  // Whether the calling thread's innermost guard that holds a lock holds the read lock of
  // `project`, alive: a read made now is then made whole under that lock, with no guard of its
  // own, as a renderer reads answers inside a guard of its own. False when the thread holds it
  // otherwise than through a slot it keyed to the project, or not at all: a guard made then
  // still nests wherever the lock is held. No lock; a few reads of the thread's own record.
  static bool heldByInnermostGuard(std::weak_ptr<ThreadSafe const> const& project) {
    return innermostHolds(detail::ReaderRecord::existing(), project);
  }

  // The calling thread's memory of its latest search under a read lock, which the thread's
  // record keeps (so reaching it costs nothing more than the lock did); null while the thread
  // ends. For the thread that made this guard alone.
  detail::SearchMemory* searchMemory() const {
    return record_ != nullptr ? &record_->search : nullptr;
  }

  // A read lock held by a shared pointer, as the copies of a list or an iterator share it: it
  // is released when the last copy goes, on whichever thread that happens, and keeps the
  // project alive until then. Throws as the constructor. Inside a `ShareScope` of the same
  // project lock on the calling thread, it is that scope's lock, and nothing is allocated.
  static std::shared_ptr<ProjectReadLock const> share(
      std::weak_ptr<ThreadSafe const> const& project);

  // Makes one shared read lock of a project and, while it lives, hands it out to every `share`
  // of the same project lock on this thread, so that the lists and iterators made meanwhile
  // need no memory for their lock. The project holds one under its write lock around each
  // command, undo and redo: a rollback then reads however little memory is left. Scopes nest,
  // and end on the thread that made them in any order (the reverse order of their making is the
  // cheap case).
  class ORVANTA_EXPORT ShareScope {
   public:
    // Throws as `share`.
    explicit ShareScope(std::weak_ptr<ThreadSafe const> const& project);
    ~ShareScope();

    ShareScope(ShareScope const&) = delete;
    ShareScope& operator=(ShareScope const&) = delete;

   private:
    friend class ProjectReadLock;

    // Whether `scope` is one of the calling thread's live scopes. For the lock's checks.
    static bool isCallers(ShareScope const& scope);

    std::shared_ptr<ProjectReadLock const> lock_;
    // The scope made before it on its thread that is still alive: changed when that one ends
    // first.
    mutable ShareScope* enclosing_;
  };

 private:
  template <typename Read>
  friend std::invoke_result_t<Read const&> detail::readUnderLock(
      std::weak_ptr<ThreadSafe const> const& project, Read const& read);

  struct Shared {};
  ProjectReadLock(std::weak_ptr<ThreadSafe const> const& project, Shared);
  // The constructor, for a caller that has looked up the calling thread's record: `record`, as
  // `ReaderRecord::current` answers it (null while the thread ends).
  ProjectReadLock(std::weak_ptr<ThreadSafe const> const& project, detail::ReaderRecord* record);
  // The constructors' work.
  [[gnu::always_inline]] inline void lock(std::weak_ptr<ThreadSafe const> const& project,
                                          detail::ReaderRecord* record);

  // `heldByInnermostGuard` for the thread whose record is `record` (null when it has none).
  static bool innermostHolds(detail::ReaderRecord const* record,
                             std::weak_ptr<ThreadSafe const> const& project) {
    ProjectReadLock const* guard = record != nullptr ? record->innermost : nullptr;
    while (guard != nullptr && guard->isNested()) {
      guard = guard->enclosing_;
    }
    if (guard == nullptr) {
      return false;
    }
    // A read counted in a slot keeps the slot bound to its lock, which lives as long as the
    // project the slot is keyed to.
    ReadWriteMutex::ScopedReadLock const& held = guard->lock_;
    using Kind = ReadWriteMutex::ScopedReadLock::Kind;
    return (held.kind_ == Kind::kOwnSlot || held.kind_ == Kind::kSlot) &&
           record->keyedTo(*held.slot_, project) && !project.expired();
  }

  // Takes the lock where the thread remembers no live lock for the project: through the project,
  // forgetting `stale`, the slot the thread keyed to it (if any). `record` is null while the
  // thread ends. Out of line, so that the remembered lock's path stays short.
  [[gnu::noinline]] void lockSlowly(std::weak_ptr<ThreadSafe const> const& project,
                                    detail::ReaderRecord* record, detail::ReaderSlot* stale);
  // Asks the project for its lock and takes it (`record` may be null), unless a guard of the
  // thread's chain holds it; answers the guard that holds it: this one, or that one.
  ProjectReadLock const* lockThroughProject(std::weak_ptr<ThreadSafe const> const& project,
                                            detail::ReaderRecord* record);
  // The guard of this thread's chain that holds the read lock of `mutex`, a live lock bound to
  // `slot`, a slot of this thread; null when none does. A guard nested in another holds none
  // itself, and one kept past its project's release holds none of a new lock made where its own
  // was. A guard that holds its lock through `slot` itself holds `mutex`, and is known so
  // without reading more.
  static ProjectReadLock const* holderIn(detail::ReaderRecord const& record,
                                         ReadWriteMutex const* mutex,
                                         detail::ReaderSlot const* slot) {
    for (ProjectReadLock const* guard = record.innermost; guard != nullptr;
         guard = guard->enclosing_) {
      ProjectReadLock const* const holder = guard->isNested() ? guard->holder_ : guard;
      if (holder->lock_.slot_ == slot || holder->lock_.holds(mutex)) {
        return holder;
      }
    }
    return nullptr;
  }
  // Joins the thread's chain as its innermost guard, holding its lock. Nothing while the
  // thread ends (`record` is null). Every constructor but the shared guard's ends here.
  void joinChain(detail::ReaderRecord* record) {
    record_ = record;
    if (record != nullptr) {
      enclosing_ = record->innermost;
      record->innermost = this;
    }
  }
  // The same for a guard nested in `holder`, a guard of the chain that holds its lock.
  void nestInChain(detail::ReaderRecord* record, ProjectReadLock const* holder) {
    holder_ = holder;
    joinChain(record);
  }
  // Whether this guard of a chain is nested: it holds no lock of its own.
  bool isNested() const { return lock_.kind_ == ReadWriteMutex::ScopedReadLock::Kind::kNone; }
  // Leaves the chain where a guard made after this one is still alive: unlinks it, and hands
  // this guard's lock to the oldest guard nested in it, which the others nested in it are then
  // nested in.
  [[gnu::noinline, gnu::cold]] void leaveChainInside() const;
  // Takes the guards of the calling thread's chain out of it as the thread hands its record
  // back: each goes on holding what it held, a guard nested in another holding one more read of
  // that lock of its own, so that the guards may end in any order with no chain.
  static void leaveChainsOf(detail::ReaderRecord& record);
  friend struct detail::ReaderRecord;

  // What follows passes between guards of one thread when a guard ends before one nested in it,
  // and the chain changes when a guard ends out of order: mutable, since guards are mostly
  // declared const.
  //
  // Kept by shared guards, which keep their project alive as they promise, and by guards of a
  // thread that reads through the list of reading threads, whose read no lock's destruction
  // waits for.
  mutable std::shared_ptr<ThreadSafe const> project_;
  // Released before the project; holds nothing for a guard nested in an outer one.
  mutable ReadWriteMutex::ScopedReadLock lock_;
  // The chain of the thread's live guards from the constructor, innermost (latest made) first:
  // the record whose chain lists this guard (null when none does), and, while it does, the guard
  // made before it and, for a nested guard, the older guard that holds its lock.
  mutable detail::ReaderRecord* record_;
  mutable ProjectReadLock const* enclosing_;
  mutable ProjectReadLock const* holder_;
};

}  // namespace Orvanta
