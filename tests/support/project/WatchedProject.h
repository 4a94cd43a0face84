#pragma once

#include <atomic>

#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::testing {

// A project that tells when its lock has died: `lockGone` is set once the lock's destructor has
// returned.
class WatchedProject : public ThreadSafe {
 public:
  explicit WatchedProject(std::atomic<bool>& lockGone) : mark_{lockGone} {}
  ReadWriteMutex* mutex() const override { return &mutex_; }

 private:
  struct Mark {
    std::atomic<bool>& gone;
    ~Mark() { gone.store(true); }
  };
  Mark mark_;  // dies after the lock
  mutable ReadWriteMutex mutex_;
};

}  // namespace Orvanta::testing
