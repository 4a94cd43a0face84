/*
 * Scales a value by the edge's progress, made a double first: progress 1/4 of the value 8 gives 2.
 */
#include "orvanta/effects/FadeInFunc.h"

#include "orvanta/foundation/RationalUtil.h"

namespace Orvanta {

FadeInFunc* FadeInFunc::clone() const {
  return new FadeInFunc(*this);
}

double FadeInFunc::execute(SafeRational progress, double value) const {
  double const p = RationalUtil::toDouble(progress);
  return p * value;
}

std::string FadeInFunc::ident() const {
  return "FadeInFunc";
}

}  // namespace Orvanta
