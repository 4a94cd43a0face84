/*
 * Trims a media's start by passing the handler's trimStart to the shared trim helper; undo
 * restores the saved state.
 */
#include "orvanta/commands/TrimStartCmd.h"

#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

TrimStartCmd* TrimStartCmd::clone() const {
  return new TrimStartCmd(track(), media(), offset());
}

void TrimStartCmd::perform(CommandHandler& handler) {
  trim(handler, &CommandHandler::trimStart);
}

void TrimStartCmd::reverse(CommandHandler& handler) {
  restoreState(handler);
}

}  // namespace Orvanta
