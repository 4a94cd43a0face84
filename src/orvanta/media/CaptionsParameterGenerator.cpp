/*
 * Gives the generator interface its out-of-line destructor, which is defaulted.
 */
#include "orvanta/media/CaptionsParameterGenerator.h"

namespace Orvanta {

CaptionsParameterGenerator::~CaptionsParameterGenerator() = default;

}  // namespace Orvanta
