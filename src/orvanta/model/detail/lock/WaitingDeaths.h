#pragma once

#include "orvanta/foundation/ThreadSafety.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"

namespace Orvanta {
class ThreadSafe;
}  // namespace Orvanta

namespace Orvanta::detail {

// The deaths of `ThreadSafe` objects whose last owner let go on a thread that still read their
// lock (see `ThreadSafe::Deleter`): each waits in the registry's chain, keeping
// `ReaderRegistry::waiting` raised by one so that every release of a read lock asks the registry
// again, and the release after which its thread holds no read of that lock finishes it.
//
// Waiting touches only the object's own `DeathWait`, so no death ever needs memory; a death that
// does not wait costs one pass of the registry's mutex.
struct WaitingDeaths {
  // Deletes `object` unless the calling thread reads its lock; then leaves it waiting.
  static void deleteOrWait(ThreadSafe const* object) noexcept;
  // Takes out of the chain the deaths whose thread no longer reads their lock, as a chain of
  // their own, for `finish` once the registry's mutex is released.
  static ThreadSafe const* takeDue() ORVANTA_REQUIRES(ReaderRegistry::instance().mutex);
  // Deletes each object of `due`, or leaves it waiting again for the calling thread's reads.
  static void finish(ThreadSafe const* due) noexcept;
};

}  // namespace Orvanta::detail
