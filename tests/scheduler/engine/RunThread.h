#pragma once

#include <cstdint>
#include <functional>
#include <semaphore>
#include <string>
#include <thread>

#include "MutexState.h"
#include "Step.h"
#include "StoreBuffer.h"

namespace Orvanta::testing {

// One of a scene's threads in one run: the step it waits to take, what it is blocked on, and its
// store buffer. Made anew for each run; the system thread that plays it is its own (`system`,
// made for the run) or a `Player` that plays it in every run.
struct RunThread {
  explicit RunThread(int index) : index(index) {}

  int index;
  std::binary_semaphore go{0};  // released when the thread may take its pending step
  Step pending{Step::kStart, nullptr, {}};
  bool made = false;   // its system thread exists
  bool ended = false;  // its last thread-local object has ended
  // Its pending step takes a mutex that it found held: it waits until that mutex is free.
  bool attempted = false;
  // In a wait: the condition and its mutex, until it holds the mutex again.
  void const* waitsOn = nullptr;
  MutexState* waitMutex = nullptr;
  bool notified = false;
  bool wakesAlone = false;         // it is to wake without a notification, as a deviation
  std::uint64_t waitingSince = 0;  // orders the waiters of a condition, the longest first
  // Its pending step notifies one waiter: the one it wakes, where another than the longest
  // waiting was chosen.
  RunThread* wakes = nullptr;
  // Its pending step is a weak compare-exchange of what it expects, and whether it was chosen to
  // fail though the word holds that.
  bool weak = false;
  std::uint64_t expected = 0;
  bool failsSpuriously = false;
  // Its pending step awaits a condition of the scene.
  std::function<bool()> awaiting;
  std::string awaitingWhat;
  StoreBuffer buffer;
  std::thread system;
};

}  // namespace Orvanta::testing
