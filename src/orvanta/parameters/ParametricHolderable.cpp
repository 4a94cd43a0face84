/*
 * Holds the out-of-line destructor through which implementations are deleted by base pointer.
 */
#include "orvanta/parameters/ParametricHolderable.h"

namespace Orvanta {

ParametricHolderable::~ParametricHolderable() = default;

}  // namespace Orvanta
