/*
 * Passes context, progress and attributes on to the owned function, changing only the progress,
 * which it mirrors.
 */
#pragma once

// The definitions of `ReversedEdgeModFunc`, for the sources that instantiate it.

#include "orvanta/effects/functions/ReversedEdgeModFunc.h"

namespace Orvanta {

template <typename Kind, typename Forward>
EdgeModFunc* ReversedEdgeModFunc<Kind, Forward>::clone() const {
  // The downcast needs Kind to derive from this very instantiation; copying the whole Kind carries
  // the owned function along.
  return new Kind(static_cast<Kind const&>(*this));
}

template <typename Kind, typename Forward>
double ReversedEdgeModFunc<Kind, Forward>::execute(SafeRational progress, double value) const {
  // Progress 1/4 runs the owned function at 3/4.
  return forward_.execute(SafeRational(1) - progress, value);
}

template <typename Kind, typename Forward>
void ReversedEdgeModFunc<Kind, Forward>::setAuxInfo(AuxEdgeModInfo const& info) {
  forward_.setAuxInfo(info);
}

template <typename Kind, typename Forward>
void ReversedEdgeModFunc<Kind, Forward>::xmlAttributes(XMLOptions& options) const {
  forward_.xmlAttributes(options);
}

}  // namespace Orvanta
