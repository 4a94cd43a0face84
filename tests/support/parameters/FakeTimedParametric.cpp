/*
 * Adds a fixed start of 0 and a stored duration to FakeParametric, so the end and the duration are
 * the same number. The parameter list begins empty and grows only through addParameter or the
 * public field.
 */
#include "support/parameters/FakeTimedParametric.h"

#include <utility>

namespace Orvanta::testing {

FakeTimedParametric::FakeTimedParametric(std::weak_ptr<ThreadSafe const> project, OrvTime duration)
    : FakeParametric(std::move(project)), duration_(duration) {}

void FakeTimedParametric::addParameter(std::shared_ptr<ParameterInterface const> parameter) {
  parameters.push_back(std::move(parameter));
}

OrvTime FakeTimedParametric::startTime() const {
  return 0;
}

OrvTime FakeTimedParametric::endTime() const {
  return duration_;
}

OrvTime FakeTimedParametric::duration() const {
  return duration_;
}

}  // namespace Orvanta::testing
