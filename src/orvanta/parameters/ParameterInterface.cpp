#include "orvanta/parameters/ParameterInterface.h"

namespace Orvanta {

ParameterInterface::~ParameterInterface() = default;

}  // namespace Orvanta
