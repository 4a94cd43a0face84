// The handler primitives of effects and edges: effect lists, an effect's parameter range, and
// the handler of edge-modification edits.

#include "orvanta/project/InternalProject.h"

#include <utility>

#include "orvanta/effects/Effect.h"
#include "orvanta/effects/Effectable.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

void InternalProject::addEffect(std::shared_ptr<Effectable const> effectable,
                                std::shared_ptr<Effect const> effect) {
  mutableOf(effectable)->addEffect(mutableOf(effect));
}

void InternalProject::insertEffect(std::shared_ptr<Effectable const> effectable,
                                   std::shared_ptr<Effect const> effect, int index) {
  mutableOf(effectable)->insertEffect(mutableOf(effect), index);
}

void InternalProject::swapEffectOrder(std::shared_ptr<Effectable const> effectable, int index1,
                                      int index2) {
  mutableOf(effectable)->swapEffectOrder(index1, index2);
}

std::pair<std::shared_ptr<Effect>, int> InternalProject::removeEffect(
    std::shared_ptr<Effectable const> effectable, std::shared_ptr<Effect const> effect) {
  return mutableOf(effectable)->removeEffect(std::move(effect));
}

void InternalProject::changeEffectParameterRange(std::shared_ptr<Effect const> effect,
                                                 Range<RationalTime> range) {
  mutableOf(effect)->setParameterRange(range);
}

EdgeModCommandHandler* InternalProject::edgeModCommandHandler() {
  return edgeModCommandHandler_.get();
}

}  // namespace Orvanta
