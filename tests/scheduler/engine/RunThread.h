#pragma once

#include <cstdint>
#include <semaphore>
#include <thread>

#include "Step.h"
#include "StoreBuffer.h"

namespace Orvanta::testing {

// One of a scene's threads in one run: the step it waits to take and what it works with, what the
// primitives keep of the thread (`Primitive`), and its store buffer. Made anew for each run; the
// system thread that plays it is its own (`system`, made for the run) or a `Player` that plays
// it in every run.
struct RunThread {
  explicit RunThread(int index) : index(index) {}

  int index;
  std::binary_semaphore go{0};  // released when the thread may take its pending step
  Step pending{Step::kStart, nullptr, {}};
  Operands operands;   // the pending step's
  bool made = false;   // its system thread exists
  bool ended = false;  // its last thread-local object has ended
  // Its pending step takes a mutex that it found held: it waits until that mutex is free.
  bool attempted = false;
  // In a wait: the condition, until it holds the mutex again (`operands.mutex`).
  void const* waitsOn = nullptr;
  bool notified = false;
  bool wakesAlone = false;         // it is to wake without a notification, as a deviation
  std::uint64_t waitingSince = 0;  // orders the waiters of a condition, the longest first
  // Its pending step notifies one waiter: the one it wakes, where another than the longest
  // waiting was chosen.
  RunThread* wakes = nullptr;
  // Its pending step, a weak compare-exchange, is to fail though the word holds what it expects.
  bool failsSpuriously = false;
  StoreBuffer buffer;
  std::thread system;
};

}  // namespace Orvanta::testing
