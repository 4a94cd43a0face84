/*
 * Prefixes the message for the base class and stores the code.
 */
#include "orvanta/foundation/IOException.h"

namespace Orvanta {

IOException::IOException(std::string const& message, int code)
    : OrvantaException("IOException: " + message), code_(code) {}

}  // namespace Orvanta
