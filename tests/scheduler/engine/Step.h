#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "CodePlace.h"
#include "MutexState.h"

namespace Orvanta::testing {

// What a scheduled thread does next: the step the scheduler decides about. Each kind is one of
// the scheduler's primitives, which says all the step is (`Primitive`).
struct Step {
  enum Kind : unsigned char {
    kStart,            // the thread's first step
    kLoad,             // reads a word
    kPublish,          // a store that is visible at once (and orders the thread's earlier stores)
    kUpdate,           // a read-modify-write of a word
    kCompareExchange,  // a compare-exchange of a word
    kFence,            // the process-wide fence: every thread's stores become visible
    kLock,             // takes a mutex, blocking while another thread holds it
    kTryLock,          // tries a mutex once
    kUnlock,           // releases a mutex
    kWait,             // waits on a condition, releasing its mutex
    kWake,             // woken from a wait, takes the mutex again
    kNotify,           // wakes every thread waiting on a condition
    kNotifyOne,        // wakes one of the threads waiting on a condition
    kAwait,            // a scene's own step: waits until a condition of the scene holds
    kEnd,              // the thread ends, after its last thread-local object (the last kind)
  };
  static constexpr std::size_t kKinds = kEnd + 1;

  Kind kind;
  void const* object;  // the word, mutex or condition
  CodePlace where;
};

// What a step works with besides its object, as its kind needs.
struct Operands {
  std::uint64_t value = 0;     // a store's value; a compare-exchange's desired one
  std::uint64_t expected = 0;  // a compare-exchange's expected value
  bool weak = false;           // a compare-exchange that may fail spuriously
  std::function<std::uint64_t(std::uint64_t)> update{};  // a read-modify-write's new value
  MutexState* mutex = nullptr;                           // a wait's mutex
  std::function<bool()> holds{};                         // an await's condition
  std::string what{};                                    // what that condition says
};

}  // namespace Orvanta::testing
