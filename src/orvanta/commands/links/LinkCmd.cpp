/*
 * Expands one request to join two media into single directional links, each run as a sub-command
 * so that the inherited history can undo it.
 */
#include "orvanta/commands/links/LinkCmd.h"

#include <utility>
#include <vector>

#include "orvanta/commands/detail/LinkGroup.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/links/AddLinkCmd.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

LinkCmd::LinkCmd(std::shared_ptr<Media const> media1, std::shared_ptr<Media const> media2)
    : media1_(std::move(media1)), media2_(std::move(media2)) {}

void LinkCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireMedia(media1_.get());
  detail::requireMedia(media2_.get());
  // Both groups are copied before the first link is made, because each `AddLinkCmd` changes the
  // lists they are read from. `true` puts the media itself into its group.
  std::vector<std::shared_ptr<Media const>> const first = detail::linkGroup(media1_, true);
  std::vector<std::shared_ptr<Media const>> const second = detail::linkGroup(media2_, true);
  for (std::shared_ptr<Media const> const& a : first) {
    for (std::shared_ptr<Media const> const& b : second) {
      // With groups {A, B} and {C} this runs A-C, C-A, B-C, C-B: four sub-commands.
      MultiCommand::execute(AddLinkCmd::create(a, b));
      MultiCommand::execute(AddLinkCmd::create(b, a));
    }
  }
}

void LinkCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("media1", pointerText(media1_.get()));
  options.attribute("media2", pointerText(media2_.get()));
}

}  // namespace Orvanta
