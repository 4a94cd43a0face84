/*
 * Runs the end trim through the handler's `trimEnd`, and undoes it from the kept state.
 */
#include "orvanta/commands/timing/TrimEndCmd.h"

#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

void TrimEndCmd::perform(CommandHandler& handler) {
  trim(handler, &CommandHandler::trimEnd);
}

void TrimEndCmd::reverse(CommandHandler& handler) {
  restoreState(handler);
}

}  // namespace Orvanta
