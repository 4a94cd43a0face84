/*
 * Holds the out-of-line virtual destructor, so implementers can be deleted through this base.
 */
#include "orvanta/model/Attributable.h"

namespace Orvanta {

Attributable::~Attributable() = default;

}  // namespace Orvanta
