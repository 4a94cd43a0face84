#include "orvanta/model/ProjectReadLock.h"

#include <atomic>
#include <cstdint>
#include <utility>

#include "orvanta/model/detail/LiveProjectLock.h"
#include "orvanta/model/detail/ProjectGone.h"
#include "orvanta/model/detail/lock/LockCheck.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "orvanta/model/detail/lock/ReaderSlot.h"

namespace Orvanta {

using detail::ReaderRecord;
using detail::ReaderRegistry;
using detail::ReaderSlot;

namespace {

// The innermost share scope alive on the thread.
constinit thread_local ProjectReadLock::ShareScope* tShareScope = nullptr;

}  // namespace

void ProjectReadLock::lock(std::weak_ptr<ThreadSafe const> const& project, ReaderRecord* record) {
  // The lock this thread found for the project last time, unless that lock has died since.
  ReaderSlot* const slot = record != nullptr ? record->slotKeyedTo(project) : nullptr;
  std::uintptr_t const bound = slot != nullptr ? slot->lock.load(std::memory_order_relaxed) : 0;
  if (!ReaderSlot::bindsLiveLock(bound)) [[unlikely]] {
    lockSlowly(project, record, slot);
    return;
  }
  auto* const mutex = reinterpret_cast<ReadWriteMutex*>(bound);
  if (ProjectReadLock const* const holder = holderIn(*record, mutex, slot)) {
    nestInChain(record, holder);
    return;
  }
  ReaderRegistry::enter(*slot);
  // Counted, the lock cannot die before this read is released, unless its destruction had
  // already marked the slot.
  if (slot->lock.load(std::memory_order_seq_cst) != bound) [[unlikely]] {
    ReaderRegistry::releaseAsOwner(*slot);
    lockSlowly(project, record, slot);
    return;
  }
  if (project.expired()) [[unlikely]] {
    ReaderRegistry::releaseAsOwner(*slot);
    detail::throwProjectGone(project);
  }
  // Held back by a writer, the read waits uncounted: the project may go meanwhile.
  if (!mutex->enterThrough(*slot, lock_, ReadWriteMutex::ScopedReadLock::Kind::kOwnSlot)) {
    detail::throwProjectGone(project);
  }
  joinChain(record);
}

ProjectReadLock::ProjectReadLock(std::weak_ptr<ThreadSafe const> const& project) {
  lock(project, ReaderRecord::current());
}

ProjectReadLock::ProjectReadLock(std::weak_ptr<ThreadSafe const> const& project,
                                 ReaderRecord* record) {
  lock(project, record);
}

ProjectReadLock::ProjectReadLock(std::weak_ptr<ThreadSafe const> const& project, Shared)
    : record_(nullptr) {
  auto [owner, mutex] = detail::LiveProjectLock::of(project);
  if (!lock_.enter(*mutex)) {
    detail::throwProjectGone(project);
  }
  project_ = std::move(owner);
}

ProjectReadLock::~ProjectReadLock() {
  if (record_ != nullptr) {
    ORVANTA_LOCK_INVARIANT(ReaderRecord::isCallers(*record_));
    if (record_->innermost == this) [[likely]] {
      record_->innermost = enclosing_;
    } else {
      leaveChainInside();
    }
  }
}

void ProjectReadLock::leaveChainInside() const {
  // The guards made after this one, innermost first: the one just inside it, and the oldest
  // nested in it.
  ProjectReadLock const* inside = nullptr;
  ProjectReadLock const* heir = nullptr;
  for (ProjectReadLock const* guard = record_->innermost; guard != this;
       guard = guard->enclosing_) {
    ORVANTA_LOCK_INVARIANT(guard != nullptr);
    if (guard->isNested() && guard->holder_ == this) {
      heir = guard;
    }
    inside = guard;
  }
  inside->enclosing_ = enclosing_;
  if (heir == nullptr) {
    return;
  }
  // Every guard nested in this one was made after the heir, so the heir outlives none of them
  // but by ending out of order, which hands the lock on again.
  for (ProjectReadLock const* guard = record_->innermost; guard != heir;
       guard = guard->enclosing_) {
    if (guard->isNested() && guard->holder_ == this) {
      guard->holder_ = heir;
    }
  }
  heir->lock_.takeFrom(lock_);
  heir->project_ = std::move(project_);
}

void ProjectReadLock::leaveChainsOf(ReaderRecord& record) {
  for (ProjectReadLock const* guard = record.innermost; guard != nullptr;
       guard = guard->enclosing_) {
    if (guard->isNested()) {
      guard->project_ = guard->holder_->project_;
      guard->lock_.holdAgain(guard->holder_->lock_);
    }
    guard->record_ = nullptr;
  }
  record.innermost = nullptr;
}

std::shared_ptr<ProjectReadLock const> ProjectReadLock::share(
    std::weak_ptr<ThreadSafe const> const& project) {
  if (tShareScope != nullptr) {
    std::shared_ptr<ThreadSafe const> const owner = project.lock();
    ReadWriteMutex const* const mutex = owner != nullptr ? owner->mutex() : nullptr;
    for (ShareScope const* scope = tShareScope; scope != nullptr; scope = scope->enclosing_) {
      if (mutex != nullptr && scope->lock_->lock_.holds(mutex)) {
        return scope->lock_;
      }
    }
  }
  return std::shared_ptr<ProjectReadLock const>(new ProjectReadLock(project, Shared{}));
}

ProjectReadLock::ShareScope::ShareScope(std::weak_ptr<ThreadSafe const> const& project)
    : lock_(share(project)), enclosing_(tShareScope) {
  tShareScope = this;
}

ProjectReadLock::ShareScope::~ShareScope() {
  ORVANTA_LOCK_INVARIANT(ShareScope::isCallers(*this));
  if (tShareScope == this) [[likely]] {
    tShareScope = enclosing_;
    return;
  }
  ShareScope const* inside = tShareScope;
  while (inside->enclosing_ != this) {
    inside = inside->enclosing_;
  }
  inside->enclosing_ = enclosing_;
}

bool ProjectReadLock::ShareScope::isCallers(ShareScope const& scope) {
  for (ShareScope const* live = tShareScope; live != nullptr; live = live->enclosing_) {
    if (live == &scope) {
      return true;
    }
  }
  return false;
}

void ProjectReadLock::lockSlowly(std::weak_ptr<ThreadSafe const> const& project,
                                 ReaderRecord* record, ReaderSlot* stale) {
  if (stale != nullptr) {
    record->unkey(stale);
  }
  ProjectReadLock const* const holder = lockThroughProject(project, record);
  if (holder == this) {
    joinChain(record);
  } else {
    nestInChain(record, holder);
  }
}

ProjectReadLock const* ProjectReadLock::lockThroughProject(
    std::weak_ptr<ThreadSafe const> const& project, ReaderRecord* record) {
  // The owner taken here keeps the lock alive until the read is held, and may be the project's
  // last by then (every other owner may let go while the project answers, or while a writer
  // holds the read back): it goes as this returns, and the project's death then waits for this
  // thread's reads of its lock to end (`ThreadSafe::Deleter`).
  auto [owner, mutex] = detail::LiveProjectLock::of(project);
  ReaderSlot* const slot = record != nullptr ? record->slotFor(mutex, false) : nullptr;
  if (slot == nullptr) {
    // A listed read holds back no other thread's release of the project: the guard keeps it.
    mutex->lockReadAsThread(lock_);
    project_ = std::move(owner);
    return this;
  }
  record->key(slot, project);
  if (ProjectReadLock const* const holder = holderIn(*record, mutex, slot)) {
    return holder;
  }
  ReaderRegistry::enter(*slot);
  // Refused only where the object answering the lock does not keep it alive, as it must.
  if (!mutex->enterThrough(*slot, lock_, ReadWriteMutex::ScopedReadLock::Kind::kOwnSlot)) {
    detail::throwProjectGone(project);
  }
  return this;
}

}  // namespace Orvanta
