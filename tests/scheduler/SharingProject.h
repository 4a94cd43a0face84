#pragma once

#include <memory>

#include "LockProperties.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::testing {

// A project of a scheduled scene that shares its lock with parts of it, as the library's
// projects do (`ThreadSafe::sharedMutex`): it owns the lock through a shared pointer, which
// its parts (`ScenicPart`) share, and ends the reads of other threads first thing as it dies
// (`ReadWriteMutex::retireReads`), the lock living on for the parts. The scene's properties are
// told once the lock itself has died, with the last of its owners.
class SharingProject : public ThreadSafe {
 public:
  SharingProject(LockProperties& properties, int lock) {
    auto held = std::make_shared<Held>(properties, lock);
    mutex_ = std::shared_ptr<ReadWriteMutex>(held, &held->mutex);
  }
  ~SharingProject() override { mutex_->retireReads(); }

  SharingProject(SharingProject const&) = delete;
  SharingProject& operator=(SharingProject const&) = delete;

  ReadWriteMutex* mutex() const override { return mutex_.get(); }
  std::shared_ptr<ReadWriteMutex> sharedMutex() const override { return mutex_; }

 private:
  struct Held {
    Held(LockProperties& properties, int lock) : death{properties, lock} {}
    struct Death {
      LockProperties& properties;
      int lock;
      ~Death() { properties.lockDied(lock); }
    } death;  // ends after the lock
    ReadWriteMutex mutex;
  };

  std::shared_ptr<ReadWriteMutex> mutex_;
};

}  // namespace Orvanta::testing
