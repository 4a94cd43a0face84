/*
 * Supplies the defaults for holders that keep one plain list, built entirely on the virtual list
 * operations, so a holder's overrides of those are reached from here too.
 */
#include "orvanta/effects/model/Effectable.h"

#include <utility>

namespace Orvanta {

Effectable::~Effectable() = default;

int Effectable::effectSlot(std::shared_ptr<Effect const> const& effect) const {
  if (effect == nullptr) {
    return -1;
  }
  // Pointers are compared, so a repeated effect answers its lowest index: in [A, B, A], A gives 0.
  for (int index = 0, count = numEffects(); index < count; ++index) {
    if (effectAtIndex(index) == effect) {
      return index;
    }
  }
  return -1;
}

void Effectable::restoreEffect(std::shared_ptr<Effect> effect, int slot) {
  insertEffect(std::move(effect), slot);
}

std::pair<std::shared_ptr<Effect>, int> Effectable::withdrawEffect(
    std::shared_ptr<Effect const> effect) {
  return removeEffect(std::move(effect));
}

std::optional<Range<OrvTime>> Effectable::effectParameterSpan(
    std::shared_ptr<ParameterInterface const> const& /*parameter*/,
    std::optional<RationalTime> /*start*/, std::optional<RationalTime> /*end*/) const {
  return std::nullopt;
}

}  // namespace Orvanta
