#include "orvanta/commands/clipboard/PutClippingCmd.h"

#include <utility>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {
namespace {

std::shared_ptr<Timeline const> timelineOfPutClipping(std::shared_ptr<Clipping> const& clipping) {
  if (clipping == nullptr) {
    throw OrvantaException("attempting to use a null clipping");
  }
  return clipping->timeline();
}

}  // namespace

PutClippingCmd::PutClippingCmd(std::shared_ptr<Clipping> clipping, OrvTime time)
    : CommandBase(timelineOfPutClipping(clipping), time), clipping_(std::move(clipping)) {}

void PutClippingCmd::executeCommands(CommandHandler const* handler) {
  handler->checkClipping(clipping_);
  runTrackMaps();
}

void PutClippingCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("clipping", pointerText(clipping_.get()));
  options.attribute("time", time());
}

}  // namespace Orvanta
