/*
 * Scales a value by the share that its edge gives at the progress: a share of 0.25 turns 0.8 into
 * 0.2.
 */
#include "orvanta/effects/functions/EdgeFadeFunc.h"

#include "orvanta/effects/functions/detail/FadeShare.h"
#include "orvanta/foundation/RationalUtil.h"

namespace Orvanta {

template <Edge E>
EdgeFadeFunc<E>* EdgeFadeFunc<E>::clone() const {
  return new EdgeFadeFunc(*this);
}

template <Edge E>
double EdgeFadeFunc<E>::execute(SafeRational progress, double value) const {
  return detail::fadeShare<E>(RationalUtil::toDouble(progress)) * value;
}

template <Edge E>
std::string EdgeFadeFunc<E>::ident() const {
  return E == Edge::kLeft ? "FadeInFunc" : "FadeOutFunc";
}

// The member bodies are visible only here, so both edges must be instantiated here.
template class EdgeFadeFunc<Edge::kLeft>;
template class EdgeFadeFunc<Edge::kRight>;

}  // namespace Orvanta
