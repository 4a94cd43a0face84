/*
 * Supplies the slide-out by handing a slide-in of the same angle to the reversing base, whose
 * member templates are instantiated here.
 */
#include "orvanta/effects/functions/MixerYSlideOutFunc.h"

#include "orvanta/effects/functions/ReversedEdgeModFuncImpl.h"

namespace Orvanta {

MixerYSlideOutFunc::MixerYSlideOutFunc() = default;

MixerYSlideOutFunc::MixerYSlideOutFunc(double angle)
    : ReversedEdgeModFunc(MixerYSlideInFunc(angle)) {}

std::string MixerYSlideOutFunc::ident() const {
  return "MixerYSlideOut";
}

template class ReversedEdgeModFunc<MixerYSlideOutFunc, MixerYSlideInFunc>;

}  // namespace Orvanta
