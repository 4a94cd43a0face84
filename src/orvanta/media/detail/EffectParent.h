#pragma once

#include <memory>
#include <utility>

#include "orvanta/effects/Effect.h"
#include "orvanta/effects/Effectable.h"

namespace Orvanta::detail {

// How a media that is the parent of the effects it holds (`Effect::parentEffectable`) takes
// one in: `effect` gets `parent` before `store` (the media's own list operation) stores it,
// and gets its previous parent back when `store` throws, so a refused effect or index changes
// nothing. A null effect goes to `store` untouched, to be refused there before anything
// changes. Returns what `store` returns.
template <typename Store>
auto storeWithParent(std::weak_ptr<Effectable> const& parent, std::shared_ptr<Effect> const& effect,
                     Store store) {
  if (effect == nullptr) {
    return store();
  }
  std::weak_ptr<Effectable> const previous = effect->parentEffectable();
  effect->setParentEffectable(parent);
  try {
    return store();
  } catch (...) {
    effect->setParentEffectable(previous);
    throw;
  }
}

// `removed`, the effect a media's list has just let go and its former index, with the
// effect's parent cleared.
inline std::pair<std::shared_ptr<Effect>, int> withoutParent(
    std::pair<std::shared_ptr<Effect>, int> removed) {
  removed.first->setParentEffectable({});
  return removed;
}

}  // namespace Orvanta::detail
