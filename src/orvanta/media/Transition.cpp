/*
 * Defines the destructor out of line, so it is compiled here alone.
 */
#include "orvanta/media/Transition.h"

namespace Orvanta {

Transition::~Transition() = default;

}  // namespace Orvanta
