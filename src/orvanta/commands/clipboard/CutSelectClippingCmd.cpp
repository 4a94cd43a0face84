#include "orvanta/commands/clipboard/CutSelectClippingCmd.h"

#include <utility>

#include "orvanta/commands/clipboard/CopySelectClippingCmd.h"
#include "orvanta/commands/timing/RemoveSelectMediaCmd.h"
#include "orvanta/media/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {

CutSelectClippingCmd::CutSelectClippingCmd(std::shared_ptr<Timeline const> timeline,
                                           std::vector<std::shared_ptr<Media const>> const& media,
                                           std::string const& name)
    : copy_(CopySelectClippingCmd::create(std::move(timeline), media, name)) {}

CutSelectClippingCmd::CutSelectClippingCmd(std::shared_ptr<CopySelectClippingCmd> copy)
    : copy_(std::move(copy)) {}

std::shared_ptr<Clipping> const& CutSelectClippingCmd::clipping() const {
  return copy_->clipping();
}

CutSelectClippingCmd::CutSelectClippingCmd(CutSelectClippingCmd const& other)
    : CutSelectClippingCmd(std::shared_ptr<CopySelectClippingCmd>(other.copy_->clone())) {}

void CutSelectClippingCmd::executeCommands(CommandHandler const* /*handler*/) {
  auto remove = RemoveSelectMediaCmd::create(copy_->timeline(), copy_->media());
  MultiCommand::execute(copy_);
  MultiCommand::execute(std::move(remove));
}

void CutSelectClippingCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("target", pointerText(copy_->timeline().get()));
}

}  // namespace Orvanta
