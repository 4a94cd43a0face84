#pragma once

#include <cstddef>

#include "RunThread.h"

namespace Orvanta::testing {

// One thing that may happen next, and the deviations it costs (see `Run::options`): `thread`
// takes its pending step, after `flushes`, if any, has made its `through` oldest stores visible
// (the last of them one to a word that step reads or writes); `spurious`, it wakes from its wait
// by itself, or fails its weak compare-exchange though the word holds what it expects (once
// those stores are visible); or it notifies one waiter of a condition and `wakes` another than
// the longest waiting.
struct Option {
  RunThread* thread;
  RunThread* flushes;
  std::size_t through;
  bool spurious;
  int cost;
  RunThread* wakes = nullptr;

  // Whether the option is the thread's step as it comes: no store made visible early, no wake
  // without notification, no spurious failure, no other waiter woken.
  bool plain() const { return flushes == nullptr && !spurious && wakes == nullptr; }
};

}  // namespace Orvanta::testing
