#pragma once

#include <cstddef>

#include "RunThread.h"

namespace Orvanta::testing {

// One thing that may happen next, and the deviations it costs (see `Run::options`): `thread`
// takes its pending step, after `flushes`, if any, has made its `through` oldest stores visible
// (the last of them one to a word that step reads or writes); and, `deviates`, the step goes the
// way its primitive offers as a deviation of its own (a weak compare-exchange fails though the
// word holds what it expects, once those stores are visible; a notification of one wakes
// `other`, not the longest waiting; a thread blocked in its wait wakes without a notification).
struct Option {
  RunThread* thread;
  RunThread* flushes;
  std::size_t through;
  int cost;
  bool deviates = false;
  RunThread* other = nullptr;

  // Whether the option is the thread's step as it comes: no store made visible early, and no
  // deviation of the primitive's own.
  bool plain() const { return flushes == nullptr && !deviates; }
};

}  // namespace Orvanta::testing
