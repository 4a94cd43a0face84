#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// How a media answers for the state it keeps of its own, beside storing it: one of the named
// sets first (so that a diagnostic names the set), made of the flags after them.
enum class ORVANTA_EXPORT MediaOwnStateRules : unsigned {
  // Nothing reported, every conversion from global time read-locked (a group).
  kQuietTrack = 1U << 1U,
  // Nothing reported, the clipping conversion not locked (a media).
  kUnlockedClipping = 0U,
  // The track reported, every conversion read-locked (a unified media).
  kReportedTrack = (1U << 0U) | (1U << 1U),

  // `setParentTrack` reports the holder's change.
  kReportsTrack = 1U << 0U,
  // `clippingFromGlobalToParametricTime` takes the project's read lock.
  kLockedClipping = 1U << 1U,
};

}  // namespace Orvanta
