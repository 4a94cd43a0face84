/*
 * Constructs the exception by handing its message on to `OrvantaException`.
 */
#include "orvanta/foundation/TypeException.h"

namespace Orvanta {

TypeException::TypeException(std::string const& message) : OrvantaException(message) {}

}  // namespace Orvanta
