#pragma once

#include "orvanta/foundation/RationalTime.h"

namespace Orvanta::testing {

// A whole-number time, short enough to read in a table of keyframes.
inline RationalTime t(long long value) {
  return RationalTime(value);
}

}  // namespace Orvanta::testing
