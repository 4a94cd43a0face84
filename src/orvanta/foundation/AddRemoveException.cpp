/*
 * Hands the message to `OrvantaException`, adding only a distinct type to catch.
 */
#include "orvanta/foundation/AddRemoveException.h"

namespace Orvanta {

AddRemoveException::AddRemoveException(std::string const& message) : OrvantaException(message) {}

}  // namespace Orvanta
