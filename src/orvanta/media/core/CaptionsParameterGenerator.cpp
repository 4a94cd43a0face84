/*
 * Defines the virtual destructor that lets generators be deleted through their base.
 */
#include "orvanta/media/core/CaptionsParameterGenerator.h"

namespace Orvanta {

CaptionsParameterGenerator::~CaptionsParameterGenerator() = default;

}  // namespace Orvanta
