#pragma once

namespace Orvanta::testing {

// A mutex as the scheduler sees it: which of a run's threads holds it. A scheduled mutex is this
// state and nothing else, so that a step on it names the mutex's own address.
struct MutexState {
  static constexpr int kFree = -1;
  static constexpr int kOutside = -2;  // held by a thread the scheduler does not run

  int owner = kFree;
};

}  // namespace Orvanta::testing
