#pragma once

#include <optional>

#include "orvanta/foundation/OrvTime.h"

namespace Orvanta::detail {

// The track duration left after trimming `offset` off a media of track duration `duration`;
// none when that is no 64-bit time (an offset no media could take).
inline std::optional<OrvTime> durationAfterTrim(OrvTime duration, OrvTime offset) {
  OrvTime remaining = 0;
  if (__builtin_sub_overflow(duration, offset, &remaining)) {
    return std::nullopt;
  }
  return remaining;
}

}  // namespace Orvanta::detail
