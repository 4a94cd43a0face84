#include "orvanta/commands/UnlinkCmd.h"

#include <utility>
#include <vector>

#include "orvanta/commands/RemoveLinkCmd.h"
#include "orvanta/commands/detail/LinkGroup.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/media/Media.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

UnlinkCmd::UnlinkCmd(std::shared_ptr<Media const> media) : media_(std::move(media)) {}

UnlinkCmd::~UnlinkCmd() = default;

UnlinkCmd* UnlinkCmd::clone() const {
  return new UnlinkCmd(nullptr);
}

void UnlinkCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireMedia(media_.get());
  std::vector<std::shared_ptr<Media const>> const linked = detail::linkGroup(media_, false);
  // Every step, and its room in the history, is made before the first runs: a link put back is
  // appended to its list, so a failure after the first removal would leave the lists in
  // another order.
  std::vector<std::shared_ptr<Command>> steps;
  steps.reserve(2 * linked.size());
  reserveCommands(2 * linked.size());
  for (std::shared_ptr<Media const> const& other : linked) {
    steps.push_back(RemoveLinkCmd::create(media_, other));
    steps.push_back(RemoveLinkCmd::create(other, media_));
  }
  for (std::shared_ptr<Command> const& step : steps) {
    MultiCommand::execute(step);
  }
}

void UnlinkCmd::xmlAttributes(XMLOptions& options) const {
  options.writeAttribute("media", pointerText(media_.get()));
}

}  // namespace Orvanta
