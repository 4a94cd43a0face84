#include "orvanta/effects/FadeFromValueFunc.h"

#include "orvanta/foundation/RationalUtil.h"

namespace Orvanta {

FadeFromValueFunc::FadeFromValueFunc(double value) : value_(value) {}

FadeFromValueFunc* FadeFromValueFunc::clone() const {
  return new FadeFromValueFunc(*this);
}

double FadeFromValueFunc::execute(SafeRational progress, double value) const {
  double const p = RationalUtil::toDouble(progress);
  return value_ + p * (value - value_);
}

std::string FadeFromValueFunc::ident() const {
  return "FadeFromValueFunc";
}

void FadeFromValueFunc::xmlAttributes(XMLOptions& options) const {
  // Two blanks before the attribute: the element has always been written so.
  options.writeSpacer();
  options.attribute("value", value_, XmlNumber::stream);
}

}  // namespace Orvanta
