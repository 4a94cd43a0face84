/*
 * Runs the start trim through the handler's `trimStart`, and undoes it from the kept state.
 */
#include "orvanta/commands/timing/TrimStartCmd.h"

#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

void TrimStartCmd::perform(CommandHandler& handler) {
  trim(handler, &CommandHandler::trimStart);
}

void TrimStartCmd::reverse(CommandHandler& handler) {
  restoreState(handler);
}

}  // namespace Orvanta
