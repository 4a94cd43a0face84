/*
 * Builds iterators from a holder, a position and a function that reads the effect there. Neither
 * factory reads an effect or checks the position itself; an index check happens only when
 * `effectAtIndex` is called.
 */
#include "orvanta/effects/model/detail/EffectsByIndex.h"

#include <memory>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/effects/model/Effectable.h"

namespace Orvanta::detail {

namespace {

// The iterators read the holder's effects by index.
template <typename Holder>
auto effectByIndex(Holder& holder, long long position) {
  // The constness of `Holder` picks the overload, and so whether the effect comes back const; the
  // position must fit an int.
  return holder.effectAtIndex(static_cast<int>(position));
}

}  // namespace

IndexingIterator<Effectable, std::shared_ptr<Effect>> effectIteratorAt(Effectable& holder,
                                                                       long long position) {
  return {holder, position, effectByIndex<Effectable>};
}

IndexingIterator<Effectable const, std::shared_ptr<Effect const>> effectIteratorAt(
    Effectable const& holder, long long position,
    std::weak_ptr<ThreadSafe const> const& projectMutex) {
  return {holder, position, projectMutex, effectByIndex<Effectable const>};
}

}  // namespace Orvanta::detail
