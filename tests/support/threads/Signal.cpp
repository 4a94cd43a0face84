#include "support/threads/Signal.h"

namespace Orvanta::testing {

void Signal::set() {
  std::lock_guard<std::mutex> lock(mutex_);
  set_ = true;
  condition_.notify_all();
}

bool Signal::isSet() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return set_;
}

bool Signal::wait(std::chrono::milliseconds bound) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return condition_.wait_for(lock, bound, [this] { return set_; });
}

}  // namespace Orvanta::testing
