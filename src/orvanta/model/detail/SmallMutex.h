#pragma once

#include <atomic>

namespace Orvanta::detail {

// A mutex of one byte for the short critical sections of lazy fills (the check and the
// making of a map, a keyframe object), kept in objects of which a project holds very many:
// a `std::mutex` would be 40 bytes of each. Waiters sleep instead of spinning. Not recursive.
// Meets the Lockable requirements, so `std::lock_guard` and `std::unique_lock` take it.
class SmallMutex {
 public:
  SmallMutex() noexcept = default;
  SmallMutex(SmallMutex const&) = delete;
  SmallMutex& operator=(SmallMutex const&) = delete;

  void lock() noexcept {
    while (locked_.test_and_set(std::memory_order_acquire)) {
      locked_.wait(true, std::memory_order_relaxed);
    }
  }

  bool try_lock() noexcept { return !locked_.test_and_set(std::memory_order_acquire); }

  void unlock() noexcept {
    locked_.clear(std::memory_order_release);
    locked_.notify_one();
  }

 private:
  std::atomic_flag locked_;  // clear
};

}  // namespace Orvanta::detail
