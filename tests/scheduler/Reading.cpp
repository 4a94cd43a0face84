#include "Reading.h"

#include "engine/Scheduler.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"

namespace Orvanta::testing {

Reading::Reading(SceneRun& run, std::string const& project, Way way, Refusal refusal)
    : run_(run), taker_(Scheduler::instance().self()), project_(run.lock(project)) {
  run.properties().readBegins(taker_, project_);
  try {
    switch (way) {
      case kGuard:
        lock_.emplace<ProjectReadLock>(run.project(project));
        break;
      case kLockItself:
        lock_.emplace<ReadWriteMutex::ScopedReadLock>(run.mutex(project));
        break;
      case kShared:
        lock_ = ProjectReadLock::share(run.project(project));
        break;
      case kShareScope:
        lock_.emplace<ProjectReadLock::ShareScope>(run.project(project));
        break;
    }
  } catch (DanglingWeakPtrException<ThreadSafe const> const&) {
    run.properties().readRefused(taker_, project_);
    run.check(refusal == kMayBeRefused, "the read of " + project + " is not refused");
    return;
  }
  run.properties().readEnters(taker_, project_);
}

Reading::~Reading() {
  if (!refused()) {
    run_.properties().readEnds(taker_, project_);
    lock_.emplace<std::monostate>();
    run_.properties().readReleased(project_);
  }
}

}  // namespace Orvanta::testing
