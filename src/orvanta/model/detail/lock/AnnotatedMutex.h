#pragma once

#include <mutex>

#include "orvanta/foundation/ThreadSafety.h"

namespace Orvanta::detail {

// A `std::mutex` that clang's thread-safety analysis knows as a lock, so that members can be
// marked as guarded by it and functions as called under it. Taken through `AnnotatedLock`.
class ORVANTA_CAPABILITY("mutex") AnnotatedMutex {
 public:
  constexpr AnnotatedMutex() noexcept = default;
  AnnotatedMutex(AnnotatedMutex const&) = delete;
  AnnotatedMutex& operator=(AnnotatedMutex const&) = delete;

 private:
  friend class AnnotatedLock;

  std::mutex mutex_;
};

}  // namespace Orvanta::detail
