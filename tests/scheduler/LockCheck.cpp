// The lock's checks in the build that runs it under the scheduler: an invariant that does not
// hold fails the run, printing its schedule.
#include "orvanta/model/detail/lock/LockCheck.h"

#include <string>

#include "engine/Scheduler.h"

namespace Orvanta::detail {

void lockInvariantBroken(char const* condition, char const* file, int line) {
  testing::Scheduler::instance().fail(std::string("project lock invariant broken: ") + condition +
                                      " (" + file + ":" + std::to_string(line) + ")");
}

}  // namespace Orvanta::detail
