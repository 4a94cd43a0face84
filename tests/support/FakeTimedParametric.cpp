/*
 * Answers the parametric and temporal queries from a stored parameter list, duration and scale.
 * The parameter and project arguments play no part in the arithmetic, so one scale holds for
 * whatever parameter is passed.
 */
#include "support/FakeTimedParametric.h"

#include <utility>

namespace Orvanta::testing {

FakeTimedParametric::FakeTimedParametric(std::weak_ptr<ThreadSafe const> project, OrvTime duration)
    : project_(std::move(project)), duration_(duration) {}

void FakeTimedParametric::addParameter(std::shared_ptr<ParameterInterface const> parameter) {
  parameters_.push_back(std::move(parameter));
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

int FakeTimedParametric::numParameters() const {
  return static_cast<int>(parameters_.size());
}

std::unique_ptr<Parametric::ParameterVector> FakeTimedParametric::parameterVector() const {
  // A new vector is filled on each call, so one handed out earlier does not show parameters added
  // since.
  auto parameters = std::make_unique<ParameterVector>(project_);
  parameters->assign(parameters_.begin(), parameters_.end());
  return parameters;
}

RationalTime FakeTimedParametric::toParameterTime(ParameterPointer const& /*parameter*/,
                                                  SafeRational const& time) const {
  // With a scale of 2, time 5 becomes parameter time 10, and fromParameterTime() turns 10 back
  // into 5.
  return RationalTime(time * scale_);
}

SafeRational FakeTimedParametric::fromParameterTime(ParameterPointer const& /*parameter*/,
                                                    RationalTime time) const {
  // The scale is the divisor here, so it must not be 0.
  return time.asRational() / scale_;
}

SafeRational FakeTimedParametric::fromGlobalToParametricTime(SafeRational const& time) const {
  return time;
}

SafeRational FakeTimedParametric::clippingFromGlobalToParametricTime(
    SafeRational const& time) const {
  return time;
}

SafeRational FakeTimedParametric::rationalScalar() const {
  return SafeRational(1);
}

unsigned int FakeTimedParametric::xmlIdent(XMLOptions& /*options*/) const {
  return 0;
}

}  // namespace Orvanta::testing
