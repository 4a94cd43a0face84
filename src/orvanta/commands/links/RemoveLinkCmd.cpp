/*
 * Removes one link and keeps its list position, which undo hands back to the handler.
 */
#include "orvanta/commands/links/RemoveLinkCmd.h"

#include "orvanta/commands/detail/LinkGroup.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

void RemoveLinkCmd::perform(CommandHandler& handler) {
  detail::requireMedia(media().get());
  // Read before the removal, while the entry still exists; `index_` changes only once the removal
  // has succeeded.
  std::size_t const index = detail::linkIndex(*media(), linked().get());
  handler.removeLink(media(), linked());
  index_ = index;
}

void RemoveLinkCmd::reverse(CommandHandler& handler) {
  handler.restoreLink(media(), linked(), index_);
}

}  // namespace Orvanta
