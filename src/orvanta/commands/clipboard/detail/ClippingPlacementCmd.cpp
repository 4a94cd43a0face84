/*
 * Supplies the timeline that `ClippingPlacementCmd` hands to its base class. The null test thus
 * runs during base initialization, before the clipping is moved into its member.
 */
#include "orvanta/commands/clipboard/detail/ClippingPlacementCmd.h"

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta::detail {

std::shared_ptr<Timeline const> placedClippingTimeline(std::shared_ptr<Clipping> const& clipping) {
  if (clipping == nullptr) {
    throw OrvantaException("attempting to use a null clipping");
  }
  return clipping->timeline();
}

}  // namespace Orvanta::detail
