/*
 * Pairs a copy of selected media with their removal, both taking the timeline and the selection
 * from the inner copy command.
 */
#include "orvanta/commands/clipboard/CutSelectClippingCmd.h"

#include <utility>

#include "orvanta/commands/timing/RemoveSelectMediaCmd.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {

CutSelectClippingCmd::CutSelectClippingCmd(std::shared_ptr<Timeline const> timeline,
                                           std::vector<std::shared_ptr<Media const>> const& media,
                                           std::string const& name)
    : CutClippingCmd(CopySelectClippingCmd::create(std::move(timeline), media, name)) {}

void CutSelectClippingCmd::executeCommands(CommandHandler const* /*handler*/) {
  auto remove = RemoveSelectMediaCmd::create(copy().timeline(), copy().media());
  // The copy has to run first, while the media still lie on their tracks. If it throws, as for an
  // empty selection, the removal is never executed.
  copyThenRemove(std::move(remove));
}

void CutSelectClippingCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("target", pointerText(copy().timeline().get()));
}

}  // namespace Orvanta
