/*
 * Supplies the edge-dependent parts of the fixed-value fade, its name and the parameter's share,
 * while the inherited execute does the blending.
 */
#include "orvanta/effects/functions/FixedValueEdgeFadeFunc.h"

#include "orvanta/effects/functions/detail/FadeShare.h"

namespace Orvanta {

template <Edge E>
FixedValueEdgeFadeFunc<E>* FixedValueEdgeFadeFunc<E>::clone() const {
  return new FixedValueEdgeFadeFunc(*this);
}

template <Edge E>
std::string FixedValueEdgeFadeFunc<E>::ident() const {
  return E == Edge::kLeft ? "FadeFromValueFunc" : "FadeToValueFunc";
}

template <Edge E>
double FixedValueEdgeFadeFunc<E>::ownShare(double progress) const {
  return detail::fadeShare<E>(progress);
}

// These match the header's extern declarations, which stop other sources from instantiating the
// class themselves.
template class FixedValueEdgeFadeFunc<Edge::kLeft>;
template class FixedValueEdgeFadeFunc<Edge::kRight>;

}  // namespace Orvanta
