/*
 * Pairs a range copy with a removal of the same range. The inner copy command holds the timeline,
 * range and tracks, and the removal is filled from it, so the two can't disagree on what is cut.
 */
#include "orvanta/commands/clipboard/CutRangeClippingCmd.h"

#include <utility>

#include "orvanta/commands/timing/RemoveRangeMediaCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

CutRangeClippingCmd::CutRangeClippingCmd(std::shared_ptr<Timeline const> timeline,
                                         Range<OrvTime> range, std::string const& name)
    : CutClippingCmd(CopyRangeClippingCmd::create(std::move(timeline), range, name)) {}

void CutRangeClippingCmd::addTrack(std::shared_ptr<Track const> track) {
  copy().addTrack(std::move(track));
}

void CutRangeClippingCmd::executeCommands(CommandHandler const* /*handler*/) {
  // Tested before the copy runs, as the copy command would refuse the same empty set with a
  // message that speaks of a copy.
  if (copy().tracks().empty()) {
    throw OrvantaException("can't perform a cut range clipping without tracks");
  }
  auto remove = RemoveRangeMediaCmd::create(copy().timeline(), copy().range());
  for (auto const& track : copy().tracks()) {
    remove->addTrack(track);
  }
  copyThenRemove(std::move(remove));
}

}  // namespace Orvanta
