#include "orvanta/commands/clipboard/CopyRangeClippingCmd.h"

#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

CopyRangeClippingCmd::CopyRangeClippingCmd(std::shared_ptr<Timeline const> timeline,
                                           Range<OrvTime> range, std::string const& name)
    : range_(range), timeline_(std::move(timeline)), name_(name) {}

void CopyRangeClippingCmd::addTrack(std::shared_ptr<Track const> track) {
  tracks_.insert(std::move(track));
}

bool CopyRangeClippingCmd::execute(CommandHandler* handler) {
  if (tracks_.empty()) {
    throw OrvantaException("can't perform a copy range clipping without tracks");
  }
  // The clipping starts at its earliest copy, not at the range's start.
  std::shared_ptr<Clipping> made = Clipping::create(timeline_, range_, tracks_, name_, false);
  handler->addClipping(made);
  clipping_ = std::move(made);
  return true;
}

bool CopyRangeClippingCmd::unexecute(CommandHandler* handler) {
  handler->removeClipping(clipping_);
  return true;
}

}  // namespace Orvanta
