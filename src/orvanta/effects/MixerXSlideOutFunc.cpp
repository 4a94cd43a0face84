/*
 * Supplies the slide-out's ident and explicitly instantiates the reversing template for its
 * slide-in type.
 */
#include "orvanta/effects/MixerXSlideOutFunc.h"

#include "orvanta/effects/ReversedEdgeModFuncImpl.h"

namespace Orvanta {

std::string MixerXSlideOutFunc::ident() const {
  return "MixerXSlideOut";
}

template class ReversedEdgeModFunc<MixerXSlideOutFunc, MixerXSlideInFunc>;

}  // namespace Orvanta
