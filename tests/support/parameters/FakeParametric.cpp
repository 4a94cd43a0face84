/*
 * Implements a parametric object whose clocks are linear maps over public fields. Global time is
 * first turned into parametric time and that into parameter time, each step with its own offset
 * and scale. The fields are read at each call, so a change to one takes effect at the next
 * conversion.
 */
#include "support/parameters/FakeParametric.h"

namespace Orvanta::testing {

FakeParametric::FakeParametric(std::weak_ptr<ThreadSafe const> project, Parameters parameters)
    : parameters(std::move(parameters)), project_(std::move(project)) {}

int FakeParametric::numParameters() const {
  return static_cast<int>(parameters.size());
}

std::weak_ptr<ThreadSafe const> const& FakeParametric::parametricProjectMutex() const {
  return project_;
}

std::unique_ptr<Parametric::ParameterVector> FakeParametric::parameterVector() const {
  auto vector = std::make_unique<ParameterVector>(project_);
  vector->assign(parameters.begin(), parameters.end());
  return vector;
}

RationalTime FakeParametric::toParameterTime(ParameterPointer const&, SafeRational time) const {
  return RationalTime(time * parameterScale) + parameterOffset;
}

SafeRational FakeParametric::fromParameterTime(ParameterPointer const&, RationalTime time) const {
  // Undoes toParameterTime: with parameterScale 2 and parameterOffset 5, time 10 becomes 25 there,
  // and (25 - 5) / 2 gives 10 back here. A parameterScale of 0 has no inverse.
  return (time - parameterOffset).asRational() / parameterScale;
}

SafeRational FakeParametric::fromGlobalToParametricTime(SafeRational time) const {
  return (time - globalOffset) * scale;
}

SafeRational FakeParametric::clippingFromGlobalToParametricTime(SafeRational time) const {
  SafeRational const parametric = fromGlobalToParametricTime(time);
  // Only the lower end is held: with globalOffset 10 and scale 1, global time 4 gives -6 and so 0,
  // while 15 gives 5.
  return parametric < SafeRational(0) ? SafeRational(0) : parametric;
}

double FakeParametric::doubleParametricTransform(ParameterPointer const& parameter, double value,
                                                 SafeRational time) const {
  // An empty std::function tests false, so an object without a transform keeps the base behaviour.
  return transform ? transform(value, time)
                   : Parametric::doubleParametricTransform(parameter, value, time);
}

SafeRational FakeParametric::rationalScalar() const {
  return scale;
}

unsigned int FakeParametric::xmlIdent(XMLOptions&) const {
  return 0;
}

}  // namespace Orvanta::testing
