/*
 * Both directions name the same two media, so nothing is remembered between adding the link and
 * removing it.
 */
#include "orvanta/commands/links/AddLinkCmd.h"

#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

void AddLinkCmd::perform(CommandHandler& handler) {
  handler.addLink(media(), linked());
}

void AddLinkCmd::reverse(CommandHandler& handler) {
  handler.removeLink(media(), linked());
}

}  // namespace Orvanta
