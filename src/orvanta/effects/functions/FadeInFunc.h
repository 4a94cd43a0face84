#pragma once

#include "orvanta/effects/functions/Edge.h"
#include "orvanta/effects/functions/EdgeFadeFunc.h"

namespace Orvanta {

// Fades a left edge in: progress × value, 0 at the start of the edge and the parameter's own
// value at its end. Written as "<FadeInFunc id=\"n\"  />".
using FadeInFunc = EdgeFadeFunc<Edge::kLeft>;

}  // namespace Orvanta
