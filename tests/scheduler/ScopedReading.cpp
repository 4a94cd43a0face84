/*
 * Reports each stage of a read to the run's properties, around the lock's real taking and release.
 */
#include "ScopedReading.h"

#include "Scheduler.h"

namespace Orvanta::testing {

ScopedReading::ScopedReading(SceneRun& run, std::string const& project)
    : run_(run), thread_(Scheduler::instance().self()), project_(run.lock(project)) {
  run.properties().readBegins(thread_, project_);
  lock_.emplace(run.mutex(project));
  run.properties().readEnters(thread_, project_);
}

ScopedReading::~ScopedReading() {
  run_.properties().readEnds(thread_, project_);
  // Released by hand, since the member would otherwise outlive the report below.
  lock_.reset();
  run_.properties().readReleased(project_);
}

}  // namespace Orvanta::testing
