#include "support/threads/UpdateCounter.h"

#include <utility>

namespace Orvanta::testing {

UpdateCounter::UpdateCounter(std::function<void()> onUpdate) : onUpdate_(std::move(onUpdate)) {}

void UpdateCounter::observerUpdate() {
  ++count_;
  if (onUpdate_) {
    onUpdate_();
  }
}

int UpdateCounter::count() const {
  return count_;
}

}  // namespace Orvanta::testing
