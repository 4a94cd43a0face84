#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/parameters/Parametric.h"

namespace Orvanta {

// Whether a parametric object looks different at two global times. Static functions only.
class ORVANTA_EXPORT ParametricTemporalDifferentiater {
 public:
  ParametricTemporalDifferentiater() = delete;

  // True as soon as one parameter of `parameters`, in order, differs between the parametric
  // times time0/1 and time1/1: its values at the matching parameter times differ, or, for an
  // `InterpolatingParam<double>`, its values as `transformedDoubleParameterValueAtTime` of
  // `parametric` shows them differ (which catches what only the object's transform changes).
  // The list, and the read lock it holds, is released on return. A parameter without
  // keyframes throws `KeyFrameException`.
  static bool timesDiffer(std::shared_ptr<Parametric const> const& parametric,
                          std::unique_ptr<Parametric::ParameterVector> parameters, OrvTime time0,
                          OrvTime time1);
  // The same over all of the object's parameters.
  static bool timesDiffer(std::shared_ptr<Parametric const> const& parametric, OrvTime time0,
                          OrvTime time1);
};

}  // namespace Orvanta
