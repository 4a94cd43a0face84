/*
 * Scales a media's current scalar by the share of its track duration that remains after the trim.
 */
#include "orvanta/commands/detail/StretchTrimScalar.h"

#include <optional>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta::detail {

SafeRational stretchTrimScalar(Media const& media, OrvTime offset) {
  OrvTime const duration = media.trackRange().duration;
  std::optional<OrvTime> const remaining = checkedSubtract(duration, offset);
  if (!remaining) {
    throw ValueException<OrvTime>("invalid media stretch trim offset", offset);
  }
  // With scalar 1 and duration 100, an offset of 25 gives 75/100 = 3/4, and an offset of -50 gives
  // 3/2.
  return media.rationalScalar() * SafeRational(*remaining) / SafeRational(duration);
}

}  // namespace Orvanta::detail
