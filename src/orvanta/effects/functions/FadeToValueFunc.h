#pragma once

#include "orvanta/effects/functions/Edge.h"
#include "orvanta/effects/functions/FixedValueEdgeFadeFunc.h"

namespace Orvanta {

// Fades a right edge out to a fixed value: the parameter's own value v at the start of the edge
// and the fixed value at its end (its share is 1 − progress).
// Written as "<FadeToValueFunc id=\"n\"  value=\"v\" />".
using FadeToValueFunc = FixedValueEdgeFadeFunc<Edge::kRight>;

}  // namespace Orvanta
