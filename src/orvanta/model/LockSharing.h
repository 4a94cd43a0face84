#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ReadWriteMutex;

// A `ThreadSafe` that owns its lock through a shared pointer and shares it, as projects do: the
// parts of it that answer its lock as `ThreadSafe`s of their own (the timeline's caption style,
// screen metadata) keep that lock alive for as long as they live, so that a guard made from one
// always holds a live lock. Such an object ends the reads of other threads as it begins to die
// (`ReadWriteMutex::retireReads`), since its lock may outlive it.
class ORVANTA_EXPORT LockSharing {
 public:
  virtual ~LockSharing();

  // The object's lock, shared; never null. No lock taken.
  virtual std::shared_ptr<ReadWriteMutex> sharedMutex() const = 0;

 protected:
  LockSharing() = default;
  LockSharing(LockSharing const&) = default;
  LockSharing& operator=(LockSharing const&) = default;
};

}  // namespace Orvanta
