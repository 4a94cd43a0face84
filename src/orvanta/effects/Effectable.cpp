#include "orvanta/effects/Effectable.h"

namespace Orvanta {

Effectable::~Effectable() = default;

}  // namespace Orvanta
