#pragma once

#include <memory>

#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::detail {

// A read lock on a project's lock for the lifetime of the object, which also keeps the project
// (and so its lock) alive until the lock is released. Locked lists and iterators share one
// through a shared pointer among their copies, so the read lock lasts until the last copy is
// gone, on whichever thread that happens.
class ProjectReadLock {
 public:
  // Takes the read lock, waiting while another thread writes. Throws
  // `DanglingWeakPtrException<ThreadSafe const>` when the project is gone, was never set or
  // hands out no lock.
  explicit ProjectReadLock(std::weak_ptr<ThreadSafe const> const& project);
  ProjectReadLock(ProjectReadLock const&) = delete;
  ProjectReadLock& operator=(ProjectReadLock const&) = delete;
  // Releases the lock, then the project.
  ~ProjectReadLock();

  // A new lock held by a shared pointer, as the copies of a list or an iterator share it.
  static std::shared_ptr<ProjectReadLock const> share(
      std::weak_ptr<ThreadSafe const> const& project);

 private:
  std::shared_ptr<ThreadSafe const> project_;
  ReadWriteMutex::ScopedReadLock lock_;
};

}  // namespace Orvanta::detail
