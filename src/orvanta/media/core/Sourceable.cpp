/*
 * Defines the destructor, the interface's only non-pure member, which derived destructors call.
 */
#include "orvanta/media/core/Sourceable.h"

namespace Orvanta {

Sourceable::~Sourceable() = default;

}  // namespace Orvanta
