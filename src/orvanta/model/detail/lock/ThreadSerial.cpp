/*
 * Gives a thread its number on the first request, drawn from a shared atomic counter that starts
 * at 1, and keeps it in thread-local storage, where 0 means none drawn yet.
 */
#include "orvanta/model/detail/lock/ThreadSerial.h"

#include <atomic>

#include "orvanta/model/detail/lock/LockPrimitives.h"

namespace Orvanta::detail {

namespace {

// Trivially destructible: readable until the thread's very end.
constinit thread_local std::uint64_t tSerial = 0;
constinit LockAtomic<std::uint64_t> gNextSerial{1};

}  // namespace

std::uint64_t ThreadSerial::current() {
  if (tSerial == 0) {
    tSerial = gNextSerial.fetch_add(1, std::memory_order_relaxed);
  }
  return tSerial;
}

#if defined(ORVANTA_LOCK_SCHEDULED)
void const* ThreadSerial::counter() {
  return &gNextSerial;
}
#endif

}  // namespace Orvanta::detail
