/*
 * Ties the shared trim to the handler's start or end operation, chosen by the template argument.
 */
#include "orvanta/commands/timing/TrimCmd.h"

#include "orvanta/commands/timing/TrimEndCmd.h"
#include "orvanta/commands/timing/TrimStartCmd.h"
#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

template <TrimSide side>
void TrimCmd<side>::perform(CommandHandler& handler) {
  this->trim(handler,
             side == TrimSide::kStart ? &CommandHandler::trimStart : &CommandHandler::trimEnd);
}

template <TrimSide side>
void TrimCmd<side>::reverse(CommandHandler& handler) {
  this->restoreState(handler);
}

// The member bodies are defined only in this source file, so both sides must be instantiated here
// for other files to link.
template class TrimCmd<TrimSide::kStart>;
template class TrimCmd<TrimSide::kEnd>;

}  // namespace Orvanta
