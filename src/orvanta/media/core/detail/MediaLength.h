#pragma once

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"

namespace Orvanta::detail {

// The refusals of making a media of a length it cannot have, thrown before anything is made.

// `ValueException<OrvTime>` "invalid media duration", carrying `duration`, when it is negative.
inline void requireMediaDuration(OrvTime duration) {
  if (duration < 0) {
    throw ValueException<OrvTime>("invalid media duration", duration);
  }
}

// The same for the duration of `range`; then `ValueException<Range<OrvTime>>` "invalid media
// range", carrying `range`, when its end is no 64-bit time.
inline void requireMediaRange(Range<OrvTime> const& range) {
  requireMediaDuration(range.duration);
  if (!endFits(range)) {
    throw ValueException<Range<OrvTime>>("invalid media range", range);
  }
}

}  // namespace Orvanta::detail
