/*
 * Supplies the defaults that function kinds inherit: an element named by ident(), without
 * attributes or body, and a context that is ignored.
 */
#include "orvanta/effects/functions/EdgeModFunc.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

EdgeModFunc::~EdgeModFunc() = default;

void EdgeModFunc::setAuxInfo(AuxEdgeModInfo const& /*info*/) {}

void EdgeModFunc::xmlName(XMLOptions& options) const {
  options.writeName(ident());
}

void EdgeModFunc::xmlAttributes(XMLOptions& /*options*/) const {}

void EdgeModFunc::xmlBody(XMLOptions& /*options*/, int /*indentation*/) const {}

}  // namespace Orvanta
