#pragma once

#include "orvanta/effects/functions/Edge.h"
#include "orvanta/effects/functions/EdgeFadeFunc.h"

namespace Orvanta {

// Fades a right edge out: (1 − progress) × value, the parameter's own value at the start of the
// edge and 0 at its end. Written as "<FadeOutFunc id=\"n\"  />".
using FadeOutFunc = EdgeFadeFunc<Edge::kRight>;

}  // namespace Orvanta
