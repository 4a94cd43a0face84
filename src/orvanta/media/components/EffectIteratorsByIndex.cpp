/*
 * Builds effect iterators from a position rather than from a stored list, so a media only has to
 * provide `numEffects()` and `effectAtIndex`. The const forms also pass the project's lock along,
 * for the iterator to hold.
 */
#include "orvanta/media/components/EffectIteratorsByIndex.h"

#include <memory>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/effects/model/Effectable.h"
#include "orvanta/effects/model/detail/EffectsByIndex.h"

namespace Orvanta {

EffectIteratorsByIndex::EffectIteratorsByIndex() = default;

EffectIteratorsByIndex::EffectIteratorsByIndex(EffectIteratorsByIndex const& other)
    : Media(other) {}

EffectIteratorsByIndex::~EffectIteratorsByIndex() = default;

Media::ConstEffectIterator EffectIteratorsByIndex::effectBegin() const {
  return detail::effectIteratorAt(*this, 0, projectMutex());
}

Media::EffectIterator EffectIteratorsByIndex::effectBegin() {
  return detail::effectIteratorAt(*this, 0);
}

Media::EffectIterator EffectIteratorsByIndex::effectEnd() {
  // The count is taken now; fetch a new end after adding or removing an effect.
  return detail::effectIteratorAt(*this, numEffects());
}

Media::ConstEffectIterator EffectIteratorsByIndex::effectEnd() const {
  return detail::effectIteratorAt(*this, numEffects(), projectMutex());
}

}  // namespace Orvanta
