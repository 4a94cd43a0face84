#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"

namespace Orvanta {

// An object placed in time: its start, end and duration in the library's integer time unit.
class ORVANTA_EXPORT Temporal {
 public:
  virtual ~Temporal();

  virtual OrvTime startTime() const = 0;
  virtual OrvTime endTime() const = 0;
  virtual OrvTime duration() const = 0;

  // The range (startTime(), duration()). Asks `duration` first, then `startTime`; `endTime` is
  // not consulted, so an object whose end disagrees with start + duration still answers its
  // start and duration.
  Range<OrvTime> timeRange() const;
};

}  // namespace Orvanta
