/*
 * Builds effect iterators out of a holder, a position and an accessor that looks the effect up by
 * index. Begin is position 0 and end is the effect count at the time of the call. The const
 * iterators are also handed the project mutex.
 */
#include "orvanta/media/EffectIteratorsByIndex.h"

#include <memory>

#include "orvanta/effects/Effect.h"
#include "orvanta/effects/Effectable.h"

namespace Orvanta {

namespace {

// The iterators read the holder's effects by index.
template <typename Owner>
auto effectAt(Owner& owner, long long position) {
  return owner.effectAtIndex(static_cast<int>(position));
}

}  // namespace

EffectIteratorsByIndex::EffectIteratorsByIndex() = default;

// Names the base explicitly, since a hand-written copy constructor would otherwise
// default-construct it.
EffectIteratorsByIndex::EffectIteratorsByIndex(EffectIteratorsByIndex const& other)
    : Media(other) {}

EffectIteratorsByIndex::~EffectIteratorsByIndex() = default;

Media::ConstEffectIterator EffectIteratorsByIndex::effectBegin() const {
  return ConstEffectIterator(*this, 0, projectMutex(), effectAt<Effectable const>);
}

Media::EffectIterator EffectIteratorsByIndex::effectBegin() {
  return EffectIterator(*this, 0, effectAt<Effectable>);
}

Media::EffectIterator EffectIteratorsByIndex::effectEnd() {
  return EffectIterator(*this, numEffects(), effectAt<Effectable>);
}

Media::ConstEffectIterator EffectIteratorsByIndex::effectEnd() const {
  return ConstEffectIterator(*this, numEffects(), projectMutex(), effectAt<Effectable const>);
}

}  // namespace Orvanta
