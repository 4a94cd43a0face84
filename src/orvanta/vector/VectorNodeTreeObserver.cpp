/*
 * Gives the observer interface its out-of-line virtual destructor, defaulted here.
 */
#include "orvanta/vector/VectorNodeTreeObserver.h"

namespace Orvanta {

VectorNodeTreeObserver::~VectorNodeTreeObserver() = default;

}  // namespace Orvanta
