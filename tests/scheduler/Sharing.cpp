/*
 * Tells the run's properties of a shared read lock before and after it is taken and let go.
 */
#include "Sharing.h"

#include "Scheduler.h"

namespace Orvanta::testing {

Sharing::Sharing(SceneRun& run, std::string const& project)
    : run_(run), taker_(Scheduler::instance().self()), project_(run.lock(project)) {
  run.properties().readBegins(taker_, project_);
  lock_ = ProjectReadLock::share(run.project(project));
  run.properties().readEnters(taker_, project_);
}

Sharing::~Sharing() {
  run_.properties().readEnds(taker_, project_);
  // Let go here, as the member itself would die after the report.
  lock_.reset();
  run_.properties().readReleased(project_);
}

}  // namespace Orvanta::testing
