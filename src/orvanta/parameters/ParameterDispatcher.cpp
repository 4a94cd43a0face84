/*
 * Anchors both visitors' destructors here and gives their reserved operation an empty body.
 */
#include "orvanta/parameters/ParameterDispatcher.h"

namespace Orvanta {

ParameterDispatcher::~ParameterDispatcher() = default;

void ParameterDispatcher::dispatchReserved() {}

ConstParameterDispatcher::~ConstParameterDispatcher() = default;

void ConstParameterDispatcher::dispatchReserved() {}

}  // namespace Orvanta
