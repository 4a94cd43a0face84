#include "orvanta/commands/clipboard/CutRangeClippingCmd.h"

#include <utility>

#include "orvanta/commands/clipboard/CopyRangeClippingCmd.h"
#include "orvanta/commands/timing/RemoveRangeMediaCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

CutRangeClippingCmd::CutRangeClippingCmd(std::shared_ptr<Timeline const> timeline,
                                         Range<OrvTime> range, std::string const& name)
    : copy_(CopyRangeClippingCmd::create(std::move(timeline), range, name)) {}

CutRangeClippingCmd::CutRangeClippingCmd(std::shared_ptr<CopyRangeClippingCmd> copy)
    : copy_(std::move(copy)) {}

void CutRangeClippingCmd::addTrack(std::shared_ptr<Track const> track) {
  copy_->addTrack(std::move(track));
}

CutRangeClippingCmd::CutRangeClippingCmd(CutRangeClippingCmd const& other)
    : CutRangeClippingCmd(std::shared_ptr<CopyRangeClippingCmd>(other.copy_->clone())) {}

std::shared_ptr<Clipping> const& CutRangeClippingCmd::clipping() const {
  return copy_->clipping();
}

void CutRangeClippingCmd::executeCommands(CommandHandler const* /*handler*/) {
  if (copy_->tracks().empty()) {
    throw OrvantaException("can't perform a cut range clipping without tracks");
  }
  auto remove = RemoveRangeMediaCmd::create(copy_->timeline(), copy_->range());
  for (auto const& track : copy_->tracks()) {
    remove->addTrack(track);
  }
  MultiCommand::execute(copy_);
  MultiCommand::execute(std::move(remove));
}

}  // namespace Orvanta
