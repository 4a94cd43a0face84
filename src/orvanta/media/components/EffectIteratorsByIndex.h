#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

// The effect iterators of a media that reads its effects by position, written once: they run
// from 0 to `numEffects()` through `effectAtIndex`, the const ones keeping the project
// read-locked while they live. `Media` is a virtual base here and in the interfaces that name
// it, so this class supplies the iterators beside them:
//
//   class Group : public AbstractUnifiedMedia, ..., public EffectIteratorsByIndex
class ORVANTA_EXPORT EffectIteratorsByIndex : public virtual Media {
 public:
  ~EffectIteratorsByIndex() override;

  ConstEffectIterator effectBegin() const override;
  EffectIterator effectBegin() override;
  EffectIterator effectEnd() override;
  ConstEffectIterator effectEnd() const override;

 protected:
  EffectIteratorsByIndex();
  EffectIteratorsByIndex(EffectIteratorsByIndex const& other);
  EffectIteratorsByIndex& operator=(EffectIteratorsByIndex const&) = delete;
};

}  // namespace Orvanta
