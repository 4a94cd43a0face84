#include "Reading.h"

#include "Scheduler.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"

namespace Orvanta::testing {

Reading::Reading(SceneRun& run, std::string const& project, Refusal refusal)
    : run_(run), thread_(Scheduler::instance().self()), project_(run.lock(project)) {
  run.properties().readBegins(thread_, project_);
  try {
    guard_.emplace(run.project(project));
  } catch (DanglingWeakPtrException<ThreadSafe const> const&) {
    run.properties().readRefused(thread_, project_);
    run.check(refusal == kMayBeRefused, "the read of " + project + " is not refused");
    return;
  }
  run.properties().readEnters(thread_, project_);
}

Reading::~Reading() {
  if (guard_.has_value()) {
    run_.properties().readEnds(thread_, project_);
    guard_.reset();
    run_.properties().readReleased(project_);
  }
}

}  // namespace Orvanta::testing
