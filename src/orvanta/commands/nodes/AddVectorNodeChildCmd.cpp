#include "orvanta/commands/nodes/AddVectorNodeChildCmd.h"

#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

AddVectorNodeChildCmd::AddVectorNodeChildCmd(refcount_ptr<VectorNode const> parent,
                                             refcount_ptr<VectorNode> child)
    : parent_(std::move(parent)), child_(std::move(child)) {}

void AddVectorNodeChildCmd::perform(CommandHandler& handler) {
  handler.addVectorNodeChild(parent_, child_);
}

void AddVectorNodeChildCmd::reverse(CommandHandler& handler) {
  handler.withdrawVectorNodeChild(parent_, child_);
}

}  // namespace Orvanta
