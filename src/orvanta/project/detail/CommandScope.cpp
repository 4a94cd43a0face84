#include "orvanta/project/detail/CommandScope.h"

#include <exception>
#include <new>
#include <utility>

namespace Orvanta::detail {

CommandScope::CommandScope(UpdateQueue& queue) : scope_(queue.startUpdateScope()) {
  new (delay_) NotifyDelay();
  delayOpen_ = true;
}

CommandScope::~CommandScope() {
  // Ending during unwinding, the delay drops what its flush throws (see `NotifyDelay`).
  endDelay();
}

void CommandScope::endDelay() {
  // A delay whose end throws has ended all the same.
  if (std::exchange(delayOpen_, false)) {
    std::launder(reinterpret_cast<NotifyDelay*>(delay_))->~NotifyDelay();
  }
}

void CommandScope::endScope() {
  scope_.end();
}

void CommandScope::endDroppingFailures() {
  try {
    endDelay();
  } catch (std::exception const&) {
    // The command's failure is the one reported.
  }
  try {
    endScope();
  } catch (std::exception const&) {
    // The same.
  }
}

}  // namespace Orvanta::detail
