/*
 * Copies both ranges into the exception and gives the base an empty message.
 */
#include "orvanta/foundation/LinkException.h"

namespace Orvanta {

LinkException::LinkException(Range<OrvTime> const& first, Range<OrvTime> const& second)
    : OrvantaException(""), first_(first), second_(second) {}

LinkException::~LinkException() noexcept = default;

}  // namespace Orvanta
