/*
 * Adds to the value an offset that shrinks linearly to nothing as the progress reaches 1.
 */
#include "orvanta/effects/functions/LinearSlideInFunc.h"

#include "orvanta/foundation/RationalUtil.h"

namespace Orvanta {

LinearSlideInFunc::LinearSlideInFunc(double offset) : offset_(offset) {}

LinearSlideInFunc* LinearSlideInFunc::clone() const {
  return new LinearSlideInFunc(*this);
}

double LinearSlideInFunc::execute(SafeRational progress, double value) const {
  double const p = RationalUtil::toDouble(progress);
  // With offset 100, value 20 and progress 1/4, this gives 95.
  return (1 - p) * offset_ + value;
}

std::string LinearSlideInFunc::ident() const {
  return "LinearSlideInFunc";
}

}  // namespace Orvanta
