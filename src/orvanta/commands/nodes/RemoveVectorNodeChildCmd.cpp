#include "orvanta/commands/nodes/RemoveVectorNodeChildCmd.h"

#include <cstddef>
#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

RemoveVectorNodeChildCmd::RemoveVectorNodeChildCmd(refcount_ptr<VectorNode const> parent,
                                                   refcount_ptr<VectorNode> child)
    : parent_(std::move(parent)), child_(std::move(child)) {}

void RemoveVectorNodeChildCmd::perform(CommandHandler& handler) {
  std::size_t const index = handler.vectorNodeChildIndex(parent_, child_);
  handler.removeVectorNodeChild(parent_, child_);
  index_ = index;
}

void RemoveVectorNodeChildCmd::reverse(CommandHandler& handler) {
  handler.restoreVectorNodeChild(parent_, child_, index_);
}

}  // namespace Orvanta
