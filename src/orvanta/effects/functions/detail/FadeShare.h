#pragma once

#include "orvanta/effects/functions/Edge.h"

namespace Orvanta::detail {

// The share of a parameter's own value at `progress` across an edge that fades it: the
// progress over a left edge (fading it in) and 1 − progress over a right edge (fading it out).
template <Edge E>
constexpr double fadeShare(double progress) {
  if constexpr (E == Edge::kLeft) {
    return progress;
  } else {
    return 1 - progress;
  }
}

}  // namespace Orvanta::detail
