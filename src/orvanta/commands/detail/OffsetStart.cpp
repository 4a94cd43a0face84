/*
 * Adds a time offset to a media start with a range check, because signed overflow in a plain
 * addition would be undefined behaviour.
 */
#include "orvanta/commands/detail/OffsetStart.h"

#include <optional>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"

namespace Orvanta::detail {

OrvTime offsetStart(OrvTime start, OrvTime time) {
  std::optional<OrvTime> const placed = checkedAdd(start, time);
  if (!placed) {
    throw ValueException<OrvTime>("media start plus time offset is out of range", start);
  }
  return *placed;
}

}  // namespace Orvanta::detail
