// The process-wide fence of the build that runs the project lock under the scheduler: a step
// that makes every thread's stores visible.
#include "orvanta/model/detail/lock/ProcessFence.h"

#include "engine/CodePlace.h"
#include "engine/Scheduler.h"

namespace Orvanta::detail {

bool ProcessFence::enable() {
  return true;  // each run says which way readers count (`ReaderRegistry::processFences`)
}

void ProcessFence::run() {
  // Its line is the lock's one call of `run`, in `ReaderRegistry::writerFence`.
  testing::Scheduler::instance().processFence(testing::CodePlace::none());
}

}  // namespace Orvanta::detail
