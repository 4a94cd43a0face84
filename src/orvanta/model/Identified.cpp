/*
 * Holds just the out-of-line virtual destructor of an otherwise pure interface.
 */
#include "orvanta/model/Identified.h"

namespace Orvanta {

Identified::~Identified() = default;

}  // namespace Orvanta
