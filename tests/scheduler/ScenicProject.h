#pragma once

#include "LockProperties.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::testing {

// A project of a scheduled scene: it owns its lock, and tells the scene's properties once the
// lock has died.
class ScenicProject : public ThreadSafe {
 public:
  ScenicProject(LockProperties& properties, int lock) : death_{properties, lock} {}
  ReadWriteMutex* mutex() const override { return &mutex_; }

 private:
  struct Death {
    LockProperties& properties;
    int lock;
    ~Death() { properties.lockDied(lock); }
  };

  Death death_;  // ends after the lock
  mutable ReadWriteMutex mutex_;
};

}  // namespace Orvanta::testing
