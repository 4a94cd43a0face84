/*
 * Collects the parameters of a list's effects into the caller's vector, after whatever it already
 * holds.
 */
#include "orvanta/effects/model/ParametricEffectableUtil.h"

#include "orvanta/effects/model/Effect.h"

namespace Orvanta {

void ParametricEffectableUtil::addEffectablesParameters(
    Effectable const* effectable, MTVector<std::shared_ptr<ParameterInterface const>>* parameters) {
  for (int i = 0; i < effectable->numEffects(); ++i) {
    std::shared_ptr<Effect const> const effect = effectable->effectAtIndex(i);
    // Kept in a local so that both iterators below come from one vector.
    auto const own = effect->parameterVector();
    parameters->insert(parameters->end(), own->begin(), own->end());
  }
}

}  // namespace Orvanta
