#pragma once

// The primitives the project lock is built from, named once: the words threads share without
// the registry's mutex, that mutex and what holds it, the conditions waited on with it, and the
// number of reader slots a thread has. A build that checks the lock's own code under a
// controlled scheduler (ORVANTA_LOCK_SCHEDULED, tests/scheduler/) puts its own primitives in
// their place, which decide at every step which thread goes next and when a store becomes
// visible to other threads, and learn the line of the lock's code that takes the mutex. Every
// other build uses the standard ones, so the lock compiles to the same instructions as if it
// named them itself.
//
// Every atomic word whose value the lock decides on is one of these, the thread serials' counter
// too. What is not: the process-wide fence (`ProcessFence`, whose definition the scheduled build
// replaces with its own), the compiler barrier of a reader's count (no memory of its own, and
// invisible to a scheduler that runs compiled code one step at a time), the thread-local words
// of a thread (no other thread reads them), the records' taker marks (`ReaderRecord::takerMark`,
// locked and unlocked only under the registry's mutex and never waited for), and the reference
// counts of the projects'
// `std::shared_ptr` that a read asks whether its project is gone: the standard library's, which
// the scheduler sees change between a thread's steps and takes for a read-modify-write there.
#if defined(ORVANTA_LOCK_SCHEDULED)
#include "ScheduledPrimitives.h"
#else
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace Orvanta::detail {

template <typename T>
using LockAtomic = std::atomic<T>;
using LockMutex = std::mutex;
using LockHolder = std::unique_lock<std::mutex>;  // holds a `LockMutex`, for waits
using LockCondition = std::condition_variable;

// The reader slots of one thread (`ReaderRecord`).
inline constexpr std::size_t kReaderSlots = 8;

}  // namespace Orvanta::detail
#endif
