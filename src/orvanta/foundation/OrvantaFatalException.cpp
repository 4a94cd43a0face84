/*
 * Adds its own name as a prefix to the base message.
 */
#include "orvanta/foundation/OrvantaFatalException.h"

namespace Orvanta {

OrvantaFatalException::OrvantaFatalException(std::string const& message)
    : OrvantaException("OrvantaFatalException: " + message) {}

}  // namespace Orvanta
