// The handler primitives of effects and edges: effect lists, an effect's parameter range, and
// the handler of edge-modification edits.

#include "orvanta/project/InternalProject.h"

#include <utility>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/effects/model/Effectable.h"
#include "orvanta/project/EdgeModCommandHandler.h"
#include "orvanta/project/detail/HandlerArguments.h"

namespace Orvanta {

using detail::mutableOf;
using detail::owned;
using detail::requireBound;

// Both arguments are checked against this project's lock before the list is touched, so a refused
// effectable or effect leaves the list as it was. The effectable is checked first, so its refusal
// wins when both are wrong.
void InternalProject::addEffect(std::shared_ptr<Effectable const> effectable,
                                std::shared_ptr<Effect const> effect) {
  std::shared_ptr<Effectable> const holder = owned(effectable, "effectable", mutex());
  // An empty effect is the list's own refusal.
  requireBound(effect.get(), "effect", mutex());
  // Callers hand over pointers to const; the constness comes off only here, after the binding
  // check has passed.
  holder->addEffect(mutableOf(effect));
}

void InternalProject::insertEffect(std::shared_ptr<Effectable const> effectable,
                                   std::shared_ptr<Effect const> effect, int index) {
  std::shared_ptr<Effectable> const holder = owned(effectable, "effectable", mutex());
  requireBound(effect.get(), "effect", mutex());
  // `index` is passed on as given, with no range check at this level.
  holder->insertEffect(mutableOf(effect), index);
}

void InternalProject::swapEffectOrder(std::shared_ptr<Effectable const> effectable, int index1,
                                      int index2) {
  // The temporary shared pointer from `owned` lives until the end of the full expression, so the
  // effectable is held throughout the swap.
  owned(effectable, "effectable", mutex())->swapEffectOrder(index1, index2);
}

// Only the effectable is checked here; what to answer for an empty effect, or one not in the list,
// is left to the effectable.
std::pair<std::shared_ptr<Effect>, int> InternalProject::removeEffect(
    std::shared_ptr<Effectable const> effectable, std::shared_ptr<Effect const> effect) {
  std::shared_ptr<Effectable> const holder = owned(effectable, "effectable", mutex());
  return holder->removeEffect(std::move(effect));
}

int InternalProject::effectSlot(std::shared_ptr<Effectable const> effectable,
                                std::shared_ptr<Effect const> effect) const {
  std::shared_ptr<Effectable> const holder = owned(effectable, "effectable", mutex());
  // `owned` yields a pointer to non-const, so `std::as_const` makes this query go through the
  // const interface.
  return std::as_const(*holder).effectSlot(effect);
}

void InternalProject::restoreEffect(std::shared_ptr<Effectable const> effectable,
                                    std::shared_ptr<Effect const> effect, int slot) {
  std::shared_ptr<Effectable> const holder = owned(effectable, "effectable", mutex());
  // An effect being put back passes the same binding check as a newly added one.
  requireBound(effect.get(), "effect", mutex());
  holder->restoreEffect(mutableOf(effect), slot);
}

std::pair<std::shared_ptr<Effect>, int> InternalProject::withdrawEffect(
    std::shared_ptr<Effectable const> effectable, std::shared_ptr<Effect const> effect) {
  std::shared_ptr<Effectable> const holder = owned(effectable, "effectable", mutex());
  return holder->withdrawEffect(std::move(effect));
}

void InternalProject::changeEffectParameterRange(std::shared_ptr<Effect const> effect,
                                                 Range<RationalTime> range) {
  owned(effect, "effect", mutex())->setParameterRange(range);
}

// The project keeps ownership: the pointer must not be deleted, nor used once the project is gone.
EdgeModCommandHandler* InternalProject::edgeModCommandHandler() {
  return edgeModCommandHandler_.get();
}

}  // namespace Orvanta
