/*
 * Supplies the slide-out's ident, hands its angle to the slide-in it is built around, and
 * explicitly instantiates the reversing template for that pair.
 */
#include "orvanta/effects/MixerYSlideOutFunc.h"

#include "orvanta/effects/ReversedEdgeModFuncImpl.h"

namespace Orvanta {

MixerYSlideOutFunc::MixerYSlideOutFunc() = default;

MixerYSlideOutFunc::MixerYSlideOutFunc(double angle)
    : ReversedEdgeModFunc(MixerYSlideInFunc(angle)) {}

std::string MixerYSlideOutFunc::ident() const {
  return "MixerYSlideOut";
}

template class ReversedEdgeModFunc<MixerYSlideOutFunc, MixerYSlideInFunc>;

}  // namespace Orvanta
