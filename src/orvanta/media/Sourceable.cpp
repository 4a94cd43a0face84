/*
 * Defines the destructor out of line, so it is compiled here alone.
 */
#include "orvanta/media/Sourceable.h"

namespace Orvanta {

Sourceable::~Sourceable() = default;

}  // namespace Orvanta
