/*
 * Removes a child from a vector node through the handler and adds it again on undo. The command
 * holds counted references to both nodes, so the child stays alive while it is out of the tree and
 * the very same node is handed back, not a copy.
 */
#include "orvanta/commands/RemoveVectorNodeChildCmd.h"

#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

RemoveVectorNodeChildCmd::RemoveVectorNodeChildCmd(refcount_ptr<VectorNode const> parent,
                                                   refcount_ptr<VectorNode> child)
    : parent_(std::move(parent)), child_(std::move(child)) {}

RemoveVectorNodeChildCmd::~RemoveVectorNodeChildCmd() = default;

RemoveVectorNodeChildCmd* RemoveVectorNodeChildCmd::clone() const {
  return new RemoveVectorNodeChildCmd(*this);
}

void RemoveVectorNodeChildCmd::perform(CommandHandler& handler) {
  handler.removeVectorNodeChild(parent_, child_);
}

void RemoveVectorNodeChildCmd::reverse(CommandHandler& handler) {
  handler.addVectorNodeChild(parent_, child_);
}

}  // namespace Orvanta
