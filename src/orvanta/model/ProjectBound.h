#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/SameOwner.h"

namespace Orvanta {

class ReadWriteMutex;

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
//
// Belonging: whatever takes a model object in (a holder storing it, a project's command placing
// it) takes only one bound to its own live project, and refuses any other, before any change,
// with `OrvantaException` "<what> doesn't belong to project", where `what` names the object as
// that route sees it ("keyframe", "track", "vector node child"): a holder of another project's
// object would leave its document depending on that project, whose edits would change it
// unseen. `requireBoundTo` and `requireBoundAs` check one object; a check that walks everything
// an object holds refuses through `refuseForeign`, and an object that an attribute may point at
// answers for all it holds through `ProjectHeld`. None takes a lock (they run on the paths that
// place media) and none allocates unless it throws.
class ORVANTA_EXPORT ProjectBound {
 public:
  // The weak pointer to the project the object is bound to; empty when it was never given
  // one. The reference stays valid while the object lives. No lock.
  std::weak_ptr<ThreadSafe const> const& projectMutex() const { return projectMutex_; }

  // Whether the object is bound to a live project whose lock is `mutex`: false for an object
  // bound to another project's lock, to a project that is gone or to none, and for a null
  // `mutex`. No lock; allocates nothing.
  bool boundTo(ReadWriteMutex const* mutex) const;
  // The same, for a check that compares many objects with `project`, a live project the caller
  // keeps alive whose lock is `mutex`: an object bound through `project`'s own pointer is known
  // bound without touching the project's reference count (inline: a walk through a tree asks
  // it of every object). No lock; allocates nothing.
  bool boundTo(std::weak_ptr<ThreadSafe const> const& project, ReadWriteMutex const* mutex) const {
    return detail::sameOwner(projectMutex_, project) || boundTo(mutex);
  }
  // Whether the object is bound to the live project that `other` is bound to (to its lock), as
  // what `other` holds must be. No lock; allocates nothing.
  bool boundAs(ProjectBound const& other) const;

  // Returns when `boundTo(mutex)`; otherwise throws the refusal of `what` (see above).
  void requireBoundTo(ReadWriteMutex const* mutex, char const* what) const;
  // Returns when `boundAs(holder)`; otherwise throws the refusal of `what` (see above).
  void requireBoundAs(ProjectBound const& holder, char const* what) const;
  // Throws the refusal of `what` (see above): for a check that found by itself that something
  // it would take in is bound elsewhere.
  [[noreturn]] static void refuseForeign(char const* what);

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
