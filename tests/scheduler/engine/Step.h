#pragma once

#include "CodePlace.h"

namespace Orvanta::testing {

// What a scheduled thread does next: the step the scheduler decides about.
struct Step {
  enum Kind : unsigned char {
    kStart,      // the thread's first step
    kLoad,       // reads a word
    kPublish,    // a store that is visible at once (and orders the thread's earlier stores)
    kUpdate,     // a read-modify-write of a word
    kFence,      // the process-wide fence: every thread's stores become visible
    kLock,       // takes a mutex, blocking while another thread holds it (or tries it once)
    kUnlock,     // releases a mutex
    kWait,       // waits on a condition, releasing its mutex; woken, takes the mutex again
    kNotify,     // wakes every thread waiting on a condition
    kNotifyOne,  // wakes one of the threads waiting on a condition
    kAwait,      // a scene's own step: waits until a condition of the scene holds
    kEnd,        // the thread ends, after its last thread-local object: its stores become visible
  };

  Kind kind;
  void const* object;  // the word, mutex or condition
  CodePlace where;
};

}  // namespace Orvanta::testing
