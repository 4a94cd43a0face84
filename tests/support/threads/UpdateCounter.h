#pragma once

#include <atomic>
#include <functional>

#include "orvanta/model/Observer.h"

namespace Orvanta::testing {

// An observer that counts its updates (the count is safe to read from any thread) and, when
// given an action, runs it after counting each update. It does not detach itself: detach it,
// or let it outlive the subjects it watches.
class UpdateCounter : public Observer {
 public:
  UpdateCounter() = default;
  explicit UpdateCounter(std::function<void()> onUpdate);

  void observerUpdate() override;

  int count() const;

 private:
  std::atomic<int> count_{0};
  std::function<void()> onUpdate_;
};

}  // namespace Orvanta::testing
