/*
 * Takes a write lock between reports to the run's properties, turning a refusal into a message
 * instead of an exception.
 */
#include "Writing.h"

#include "engine/Scheduler.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta::testing {

Writing::Writing(SceneRun& run, std::string const& project)
    : run_(run), thread_(Scheduler::instance().self()), project_(run.lock(project)) {
  run.properties().writeBegins(thread_, project_);
  try {
    lock_.emplace(run.mutex(project));
  } catch (OrvantaException const& e) {
    run.properties().writeRefused(thread_, project_);
    refusal_ = e.what();
    // The object is still made, with `lock_` empty, so the destructor reports no end.
    return;
  }
  run.properties().writeEnters(thread_, project_);
}

Writing::~Writing() {
  if (lock_.has_value()) {
    run_.properties().writeEnds(thread_, project_);
    lock_.reset();
  }
}

}  // namespace Orvanta::testing
