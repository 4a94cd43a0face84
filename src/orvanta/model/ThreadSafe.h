#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ReadWriteMutex;

// What hands out a project's lock. The project implements it; model objects keep a weak
// pointer to their project's `ThreadSafe const` and read under a `ProjectReadLock` made from
// it.
class ORVANTA_EXPORT ThreadSafe {
 public:
  virtual ~ThreadSafe();

  // The project lock; never null for a live project. The same lock for the object's whole
  // life, and one that lives at least as long as the object (its own, or that of an object it
  // keeps alive): read locks find it again without asking.
  virtual ReadWriteMutex* mutex() const = 0;
};

}  // namespace Orvanta
