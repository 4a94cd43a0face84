#pragma once

#include "orvanta/effects/functions/Edge.h"
#include "orvanta/effects/functions/FixedValueEdgeFadeFunc.h"

namespace Orvanta {

// Fades a left edge in from a fixed value: the fixed value at the start of the edge and the
// parameter's own value v at its end (its share is the progress).
// Written as "<FadeFromValueFunc id=\"n\"  value=\"v\" />".
using FadeFromValueFunc = FixedValueEdgeFadeFunc<Edge::kLeft>;

}  // namespace Orvanta
