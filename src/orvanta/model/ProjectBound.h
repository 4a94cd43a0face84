#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

// What a model object keeps of its project: a weak pointer to the project's `ThreadSafe`, the
// one stored copy of it, given when the object is made. Every read of the object takes the
// project's read lock through it, with no virtual call and no copy of the pointer:
//
//   T Thing::value() const {
//     ProjectReadLock lock(projectMutex());
//     return value_;
//   }
//
// A copy is bound to the same project. The pointer changes only where an object moves to
// another project (`bindProject`), which runs under the write lock like every change.
class ORVANTA_EXPORT ProjectBound {
 public:
  // The weak pointer to the project the object is bound to; empty when it was never given
  // one. The reference stays valid while the object lives. No lock.
  std::weak_ptr<ThreadSafe const> const& projectMutex() const { return projectMutex_; }

  // Whether the object is bound to a live project whose lock is `mutex`: false for an object
  // bound to another project's lock, to a project that is gone or to none, and for a null
  // `mutex`. No lock; allocates nothing.
  bool boundTo(ReadWriteMutex const* mutex) const;
  // Whether the object is bound to the live project that `other` is bound to (to its lock), as
  // what `other` holds must be. No lock; allocates nothing.
  bool boundAs(ProjectBound const& other) const;

 protected:
  // Bound to no project, until `bindProject`.
  ProjectBound();
  explicit ProjectBound(std::weak_ptr<ThreadSafe const> projectMutex);
  ProjectBound(ProjectBound const& other);
  ProjectBound& operator=(ProjectBound const&) = delete;
  ~ProjectBound();

  // Binds the object to `projectMutex`. Takes no lock.
  void bindProject(std::weak_ptr<ThreadSafe const> projectMutex);

 private:
  std::weak_ptr<ThreadSafe const> projectMutex_;
};

}  // namespace Orvanta
