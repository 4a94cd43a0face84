/*
 * Names the slide-out and instantiates the reversing base, whose template bodies come from the
 * Impl header.
 */
#include "orvanta/effects/functions/MixerXSlideOutFunc.h"

#include "orvanta/effects/functions/ReversedEdgeModFuncImpl.h"

namespace Orvanta {

std::string MixerXSlideOutFunc::ident() const {
  return "MixerXSlideOut";
}

template class ReversedEdgeModFunc<MixerXSlideOutFunc, MixerXSlideInFunc>;

}  // namespace Orvanta
