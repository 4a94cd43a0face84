#include "orvanta/commands/clipboard/CopySelectClippingCmd.h"

#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/Media.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {

CopySelectClippingCmd::CopySelectClippingCmd(std::shared_ptr<Timeline const> timeline,
                                             std::vector<std::shared_ptr<Media const>> const& media,
                                             std::string const& name)
    : timeline_(std::move(timeline)), media_(media), name_(name) {}

bool CopySelectClippingCmd::execute(CommandHandler* handler) {
  std::shared_ptr<Clipping> made = Clipping::create(timeline_, media_, name_);
  handler->addClipping(made);
  clipping_ = std::move(made);
  return true;
}

bool CopySelectClippingCmd::unexecute(CommandHandler* handler) {
  handler->removeClipping(clipping_);
  return true;
}

}  // namespace Orvanta
