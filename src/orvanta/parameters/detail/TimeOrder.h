#pragma once

#include "orvanta/foundation/RationalTime.h"

namespace Orvanta::detail {

// The order of keyframe times: exactly `RationalTime`'s, with a short cut for the common case
// of two times over the same denominator (whole frames, whole units), which then compare by
// their numerators without the general comparison's divisions.
struct TimeOrder {
  bool operator()(RationalTime a, RationalTime b) const {
    if (a.denominator() == b.denominator()) {
      return a.numerator() < b.numerator();
    }
    return a < b;
  }
};

}  // namespace Orvanta::detail
