#pragma once

#include "orvanta/foundation/OrvTime.h"

namespace Orvanta::detail {

// Where a media that starts at `start` lands when placed `time` later: `start` + `time`;
// `ValueException<OrvTime>` "media start plus time offset is out of range", carrying `start`,
// when the sum is no 64-bit time.
OrvTime offsetStart(OrvTime start, OrvTime time);

}  // namespace Orvanta::detail
