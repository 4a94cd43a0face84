/*
 * Breaks one media's links by running a pair of directional removals per linked media, each a
 * sub-command in the inherited history.
 */
#include "orvanta/commands/links/UnlinkCmd.h"

#include <utility>
#include <vector>

#include "orvanta/commands/detail/LinkGroup.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/links/RemoveLinkCmd.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

UnlinkCmd::UnlinkCmd(std::shared_ptr<Media const> media) : media_(std::move(media)) {}

void UnlinkCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireMedia(media_.get());
  // `false` leaves the media itself out, so it is never paired with itself. The result is a
  // separate list, since each removal below changes the link list it came from.
  std::vector<std::shared_ptr<Media const>> const linked = detail::linkGroup(media_, false);
  for (std::shared_ptr<Media const> const& other : linked) {
    MultiCommand::execute(RemoveLinkCmd::create(media_, other));
    MultiCommand::execute(RemoveLinkCmd::create(other, media_));
  }
}

void UnlinkCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("media", pointerText(media_.get()));
}

}  // namespace Orvanta
