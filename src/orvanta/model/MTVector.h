#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

// A list of a model object's parts (its parameters, a mixer's media) that keeps the project
// read-locked while the caller walks it: an ordinary vector that also holds a read lock on the
// project of the object that built it, from construction until the last copy is gone, so no
// command of another thread changes the parts meanwhile. The lock also keeps the project
// alive.
//
// Copies share the lock; it is released when the last of them is destroyed, even if the
// elements were cleared or moved out before, and it is released before the elements, so a
// part whose last owner was the list dies after the lock is gone. An empty list holds the lock
// too.
//
// The thread that holds the project's write lock may build and keep lists (a writer may read).
// A thread that holds a list must not ask for the write lock. One that built the list gets an
// `OrvantaException` ("write lock requested while holding a read lock"). One that was handed a
// list another thread built is not told: the list holds the read of the thread that built it,
// and the write lock waits until the list is released, for ever if the asking thread is the one
// to release it.
//
//   auto parameters = std::make_unique<MTVector<std::shared_ptr<ParameterInterface const>>>(
//       projectMutex());
//   parameters->push_back(opacity_);
template <typename T>
class ORVANTA_EXPORT MTVector : public std::vector<T> {
 public:
  // An empty list holding a read lock on `projectMutex`'s lock. Throws
  // `DanglingWeakPtrException<ThreadSafe const>` when that project is gone.
  explicit MTVector(std::weak_ptr<ThreadSafe const> const& projectMutex)
      : lock_(ProjectReadLock::share(projectMutex)) {}

  // Copy the elements and share the lock (moving copies too: every list holds the lock for
  // its whole life).
  MTVector(MTVector const&) = default;
  MTVector& operator=(MTVector const&) = default;
  ~MTVector() = default;

 private:
  // Destroyed before the vector part, so the lock goes before the elements.
  std::shared_ptr<ProjectReadLock const> lock_;
};

}  // namespace Orvanta
