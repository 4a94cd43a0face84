/*
 * Gives the tree holder interface its out-of-line virtual destructor, defaulted here.
 */
#include "orvanta/vector/VectorNodeTreeHolder.h"

namespace Orvanta {

VectorNodeTreeHolder::~VectorNodeTreeHolder() = default;

}  // namespace Orvanta
