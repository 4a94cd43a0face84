#include "orvanta/commands/timing/TrimCmd.h"

#include "orvanta/commands/timing/TrimEndCmd.h"
#include "orvanta/commands/timing/TrimStartCmd.h"
#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

template <Edge edge>
void TrimCmd<edge>::perform(CommandHandler& handler) {
  this->trim(handler, edge == Edge::kLeft ? &CommandHandler::trimStart : &CommandHandler::trimEnd);
}

template <Edge edge>
void TrimCmd<edge>::reverse(CommandHandler& handler) {
  this->restoreState(handler);
}

template class TrimCmd<Edge::kLeft>;
template class TrimCmd<Edge::kRight>;

}  // namespace Orvanta
