#pragma once

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/SubProject.h"

namespace Orvanta::detail {

// The read lock that an operation a holder forwards takes when the holder's lock rule says
// so: with `kLocked`, a `ProjectReadLock` on the holder's project for the object's lifetime
// (throwing `DanglingWeakPtrException<ThreadSafe const>` when the project is gone); without,
// nothing. The forwarding classes lock only through it.
template <bool kLocked>
class ReadLockIf;

template <>
class ReadLockIf<true> {
 public:
  explicit ReadLockIf(SubProject const& holder) : lock_(holder.projectMutex()) {}
  ReadLockIf(ReadLockIf const&) = delete;
  ReadLockIf& operator=(ReadLockIf const&) = delete;

 private:
  ProjectReadLock lock_;
};

template <>
class ReadLockIf<false> {
 public:
  explicit ReadLockIf(SubProject const& /*holder*/) {}
  ReadLockIf(ReadLockIf const&) = delete;
  ReadLockIf& operator=(ReadLockIf const&) = delete;
};

}  // namespace Orvanta::detail
