#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ReadWriteMutex;
namespace detail {
struct ReaderRecord;
struct WaitingDeaths;
}  // namespace detail

// What hands out a project's lock. The project implements it; model objects keep a weak
// pointer to their project's `ThreadSafe const` and read under a `ProjectReadLock` made from
// it.
//
// An object owned through `Deleter` (as `makeThreadSafe` makes it; projects are) never dies
// under a read of its lock on the thread that lets go of its last owner: when that thread holds
// reads of the object's lock (a guard, a list, a shared read or scope, the write lock), the
// object finishes dying only once the last of them ends, whichever way the last owner went (the
// thread's own code, a list or guard it ended that kept the object, an object it kept that kept
// this one). Reads of other threads are waited for by the lock's own destruction. An object
// owned otherwise dies at once: a read its lock's last owner's thread still holds then holds
// nothing of it, and is released harmlessly later.
class ORVANTA_EXPORT ThreadSafe {
 public:
  virtual ~ThreadSafe();

  // The project lock; never null for a live project. The same lock for the object's whole
  // life, and one that lives at least as long as the object (its own, or that of an object it
  // keeps alive): read locks find it again without asking.
  virtual ReadWriteMutex* mutex() const = 0;

  // The same lock, shared, from an object that owns it through a shared pointer and shares it,
  // as projects do: the parts of it that answer its lock as `ThreadSafe`s of their own (the
  // timeline's caption style, screen metadata) keep it alive for as long as they live, so that
  // a guard made from one always holds a live lock. Such an object ends the reads of other
  // threads as it begins to die (`ReadWriteMutex::retireReads`), since its lock may outlive it.
  // Null by default: the object does not share its lock. No lock taken.
  virtual std::shared_ptr<ReadWriteMutex> sharedMutex() const;

  // Deletes an object as its last owner lets go (see above): at once when the calling thread
  // holds no read of its lock, and otherwise on the thread that releases the last of those
  // reads, as it releases it. Allocates nothing and never throws.
  struct ORVANTA_EXPORT Deleter {
    void operator()(ThreadSafe const* object) const noexcept;
  };

 protected:
  ThreadSafe() = default;
  // A copy waits for no death of the original's.
  ThreadSafe(ThreadSafe const& /*other*/) noexcept {}
  ThreadSafe& operator=(ThreadSafe const& /*other*/) noexcept { return *this; }

 private:
  friend struct detail::WaitingDeaths;

  // Set while the object's death waits for reads of `lock` by a thread: its record (null when
  // it reads without one) and serial. The waiting objects form a chain through `next`.
  struct DeathWait {
    ThreadSafe const* next = nullptr;
    ReadWriteMutex* lock = nullptr;
    detail::ReaderRecord const* record = nullptr;
    std::uint64_t thread = 0;
  };
  mutable DeathWait deathWait_;
};

// A new `T` owned through `ThreadSafe::Deleter`.
template <typename T, typename... Args>
std::shared_ptr<T> makeThreadSafe(Args&&... args) {
  return std::shared_ptr<T>(new T(std::forward<Args>(args)...), ThreadSafe::Deleter{});
}

}  // namespace Orvanta
