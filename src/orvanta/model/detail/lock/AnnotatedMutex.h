#pragma once

#include "orvanta/foundation/ThreadSafety.h"
#include "orvanta/model/detail/lock/LockPrimitives.h"

namespace Orvanta::detail {

// A mutex (`LockMutex`, a `std::mutex`) that clang's thread-safety analysis knows as a lock, so
// that members can be marked as guarded by it and functions as called under it. Taken through
// `AnnotatedLock`.
class ORVANTA_CAPABILITY("mutex") AnnotatedMutex {
 public:
  constexpr AnnotatedMutex() noexcept = default;
  AnnotatedMutex(AnnotatedMutex const&) = delete;
  AnnotatedMutex& operator=(AnnotatedMutex const&) = delete;

 private:
  friend class AnnotatedLock;

  LockMutex mutex_;
};

}  // namespace Orvanta::detail
