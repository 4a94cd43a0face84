/*
 * Detaches a child and records its position, which undo needs to restore the order of the
 * children.
 */
#include "orvanta/commands/nodes/RemoveVectorNodeChildCmd.h"

#include <cstddef>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

void RemoveVectorNodeChildCmd::perform(CommandHandler& handler) {
  // Must precede the removal, after which the position can no longer be looked up.
  std::size_t const index = handler.vectorNodeChildIndex(parent(), child());
  handler.removeVectorNodeChild(parent(), child());
  index_ = index;
}

void RemoveVectorNodeChildCmd::reverse(CommandHandler& handler) {
  handler.restoreVectorNodeChild(parent(), child(), index_);
}

}  // namespace Orvanta
