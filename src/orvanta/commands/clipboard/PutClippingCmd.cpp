/*
 * Checks the clipping against the project before `runTrackMaps` places any copy.
 */
#include "orvanta/commands/clipboard/PutClippingCmd.h"

#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

void PutClippingCmd::executeCommands(CommandHandler const* handler) {
  handler->checkClipping(clipping());
  runTrackMaps();
}

}  // namespace Orvanta
