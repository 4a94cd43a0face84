#include "orvanta/project/detail/CommandScope.h"

#include <exception>

namespace Orvanta::detail {

CommandScope::CommandScope(UpdateQueue& queue)
    : scope_(queue.startUpdateScope()), delay_(std::make_unique<NotifyDelay>()) {}

void CommandScope::endDelay() {
  // A delay whose end throws has ended all the same, and its memory is freed.
  delete delay_.release();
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
