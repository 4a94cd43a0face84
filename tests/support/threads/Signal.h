#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Orvanta::testing {

// How long a thread test waits for something that should happen at once.
inline constexpr std::chrono::seconds kWaitBound{10};

// A one-shot event between threads: one thread sets it, others wait for it, boundedly.
class Signal {
 public:
  void set();
  bool isSet() const;
  // True when the signal is set within `bound`.
  [[nodiscard]] bool wait(std::chrono::milliseconds bound = kWaitBound) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable condition_;
  bool set_ = false;
};

// Polls `condition` until it holds; false when `kWaitBound` passes first. For states no
// condition variable reports, such as a thread having blocked inside a lock. Each poll sleeps a
// little, so the thread being waited for runs even when it shares one core with the poller
// (a bare yield let the poller win every time the lock it reads was free).
template <typename Condition>
bool eventually(Condition condition) {
  auto const deadline = std::chrono::steady_clock::now() + kWaitBound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace Orvanta::testing
