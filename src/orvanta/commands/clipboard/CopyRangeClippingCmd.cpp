/*
 * Turns the collected tracks and range into a clipping whenever the base class's `execute` calls
 * `makeClipping`.
 */
#include "orvanta/commands/clipboard/CopyRangeClippingCmd.h"

#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

CopyRangeClippingCmd::CopyRangeClippingCmd(std::shared_ptr<Timeline const> timeline,
                                           Range<OrvTime> range, std::string const& name)
    : CopyClippingCmd(std::move(timeline), name), range_(range) {}

void CopyRangeClippingCmd::addTrack(std::shared_ptr<Track const> track) {
  tracks_.insert(std::move(track));
}

std::shared_ptr<Clipping> CopyRangeClippingCmd::makeClipping(std::string const& name) const {
  // Checked at run time because tracks arrive through `addTrack` after construction. The throw
  // comes before `execute` reaches `addClipping`, so the clipboard and the held clipping stay as
  // they were.
  if (tracks_.empty()) {
    throw OrvantaException("can't perform a copy range clipping without tracks");
  }
  // The clipping starts at its earliest copy, not at the range's start.
  return Clipping::create(timeline(), range_, tracks_, name, false);
}

}  // namespace Orvanta
