/*
 * Supplies the defaulted destructor and an effectParameterSpan that reports no span, whatever
 * parameter or times it is given.
 */
#include "orvanta/effects/Effectable.h"

namespace Orvanta {

Effectable::~Effectable() = default;

std::optional<Range<OrvTime>> Effectable::effectParameterSpan(
    std::shared_ptr<ParameterInterface const> const& /*parameter*/,
    std::optional<RationalTime> /*start*/, std::optional<RationalTime> /*end*/) const {
  return std::nullopt;
}

}  // namespace Orvanta
