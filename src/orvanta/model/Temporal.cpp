/*
 * Derives a range from two virtual calls, using locals to fix their order.
 */
#include "orvanta/model/Temporal.h"

namespace Orvanta {

Temporal::~Temporal() = default;

Range<OrvTime> Temporal::timeRange() const {
  OrvTime const length = duration();
  OrvTime const start = startTime();
  return Range<OrvTime>(start, length);
}

}  // namespace Orvanta
