/*
 * Blends linearly from the fixed value towards the parameter's own, using the share a derived kind
 * returns.
 */
#include "orvanta/effects/functions/FixedValueFadeFunc.h"

#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

FixedValueFadeFunc::FixedValueFadeFunc(double value) : value_(value) {}

double FixedValueFadeFunc::execute(SafeRational progress, double value) const {
  // With 0.2 fixed, 1.0 passed in and share 0.25, this gives 0.4.
  return value_ + ownShare(RationalUtil::toDouble(progress)) * (value - value_);
}

void FixedValueFadeFunc::xmlAttributes(XMLOptions& options) const {
  options.writeSpacer();
  options.attribute("value", value_, XmlNumber::stream);
}

}  // namespace Orvanta
