#pragma once

#include <memory>

#include "orvanta/effects/model/Effectable.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/model/MTVector.h"

namespace Orvanta {

class ParameterInterface;

// Static operations over the effects of an effect list.
class ORVANTA_EXPORT ParametricEffectableUtil {
 public:
  ParametricEffectableUtil() = delete;

  // Appends the parameters of each effect of `effectable` (its parameterVector(), in order),
  // effect by effect in index order; the effect count is read again before each effect.
  static void addEffectablesParameters(
      Effectable const* effectable,
      MTVector<std::shared_ptr<ParameterInterface const>>* parameters);
};

}  // namespace Orvanta
