/*
 * Passes the inherited parent and child to the handler; no position is kept, since undo finds the
 * entry by the child.
 */
#include "orvanta/commands/nodes/AddVectorNodeChildCmd.h"

#include "orvanta/history/CommandHandler.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

void AddVectorNodeChildCmd::perform(CommandHandler& handler) {
  handler.addVectorNodeChild(parent(), child());
}

void AddVectorNodeChildCmd::reverse(CommandHandler& handler) {
  handler.withdrawVectorNodeChild(parent(), child());
}

}  // namespace Orvanta
