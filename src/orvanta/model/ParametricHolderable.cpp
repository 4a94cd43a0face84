/*
 * Defines the destructor out of line, with the default behaviour.
 */
#include "orvanta/model/ParametricHolderable.h"

namespace Orvanta {

ParametricHolderable::~ParametricHolderable() = default;

}  // namespace Orvanta
