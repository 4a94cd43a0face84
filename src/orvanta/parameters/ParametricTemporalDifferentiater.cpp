/*
 * Walks a list of parameters and stops at the first that differs between two global times. Each is
 * compared at its own converted times and then, if it interpolates doubles, by the value the
 * parametric object makes of it.
 */
#include "orvanta/parameters/ParametricTemporalDifferentiater.h"

#include <utility>

#include "orvanta/parameters/InterpolatingParam.h"

namespace Orvanta {

bool ParametricTemporalDifferentiater::timesDiffer(
    std::shared_ptr<Parametric const> const& parametric,
    std::unique_ptr<Parametric::ParameterVector> parameters, OrvTime time0, OrvTime time1) {
  SafeRational const first(time0);
  SafeRational const second(time1);
  // An empty list runs no iteration and gives false.
  for (Parametric::ParameterPointer const& parameter : *parameters) {
    if (parameter->timesDiffer(parametric->toParameterTime(parameter, first),
                               parametric->toParameterTime(parameter, second))) {
      return true;
    }
    auto const interpolating =
        std::dynamic_pointer_cast<InterpolatingParam<double> const>(parameter);
    // The cast gives null for other kinds of parameter, which the first test alone decides.
    if (interpolating &&
        parametric->transformedDoubleParameterValueAtTime(interpolating, second) !=
            parametric->transformedDoubleParameterValueAtTime(interpolating, first)) {
      return true;
    }
  }
  return false;
}

bool ParametricTemporalDifferentiater::timesDiffer(
    std::shared_ptr<Parametric const> const& parametric, OrvTime time0, OrvTime time1) {
  return timesDiffer(parametric, parametric->parameterVector(), time0, time1);
}

}  // namespace Orvanta
