/*
 * Gives `EdgeModifiable` its destructor, defined out of line with default behaviour.
 */
#include "orvanta/effects/EdgeModifiable.h"

namespace Orvanta {

EdgeModifiable::~EdgeModifiable() = default;

}  // namespace Orvanta
