/*
 * Scales a value by the share of the edge still to run: progress 1/4 leaves 3/4, so 8 becomes 6.
 */
#include "orvanta/effects/FadeOutFunc.h"

#include "orvanta/foundation/RationalUtil.h"

namespace Orvanta {

FadeOutFunc* FadeOutFunc::clone() const {
  return new FadeOutFunc(*this);
}

double FadeOutFunc::execute(SafeRational progress, double value) const {
  double const p = RationalUtil::toDouble(progress);
  return (1 - p) * value;
}

std::string FadeOutFunc::ident() const {
  return "FadeOutFunc";
}

}  // namespace Orvanta
