#include "orvanta/effects/FadeToValueFunc.h"

#include "orvanta/foundation/RationalUtil.h"

namespace Orvanta {

FadeToValueFunc::FadeToValueFunc(double value) : value_(value) {}

FadeToValueFunc* FadeToValueFunc::clone() const {
  return new FadeToValueFunc(*this);
}

double FadeToValueFunc::execute(SafeRational progress, double value) const {
  double const p = RationalUtil::toDouble(progress);
  return value_ + (1 - p) * (value - value_);
}

std::string FadeToValueFunc::ident() const {
  return "FadeToValueFunc";
}

void FadeToValueFunc::xmlAttributes(XMLOptions& options) const {
  // Two blanks before the attribute: the element has always been written so.
  options.writeSpacer();
  options.attribute("value", value_, XmlNumber::stream);
}

}  // namespace Orvanta
