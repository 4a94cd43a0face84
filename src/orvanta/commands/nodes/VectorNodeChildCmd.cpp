/*
 * Implements adding and removing a child node in one template, where `kEdit` picks the handler
 * calls at compile time. Each edit's undo must match its own `perform`: an addition is withdrawn
 * by child, a removal is restored by the index saved in `index_`.
 */
#include "orvanta/commands/nodes/VectorNodeChildCmd.h"

#include <cstddef>
#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

template <VectorNodeChildEdit kEdit>
VectorNodeChildCmd<kEdit>::VectorNodeChildCmd(refcount_ptr<VectorNode const> parent,
                                              refcount_ptr<VectorNode> child)
    : parent_(std::move(parent)), child_(std::move(child)) {}

template <VectorNodeChildEdit kEdit>
void VectorNodeChildCmd<kEdit>::perform(CommandHandler& handler) {
  if constexpr (kEdit == VectorNodeChildEdit::kAdd) {
    handler.addVectorNodeChild(parent_, child_);
  } else {
    // Looked up while the child is still listed, and stored only after the removal, so a removal
    // that throws leaves the earlier `index_` in place.
    std::size_t const index = handler.vectorNodeChildIndex(parent_, child_);
    handler.removeVectorNodeChild(parent_, child_);
    index_ = index;
  }
}

template <VectorNodeChildEdit kEdit>
void VectorNodeChildCmd<kEdit>::reverse(CommandHandler& handler) {
  if constexpr (kEdit == VectorNodeChildEdit::kAdd) {
    handler.withdrawVectorNodeChild(parent_, child_);
  } else {
    handler.restoreVectorNodeChild(parent_, child_, index_);
  }
}

// These match the `extern template` declarations in the header; without them, users of either
// instance would fail to link.
template class VectorNodeChildCmd<VectorNodeChildEdit::kAdd>;
template class VectorNodeChildCmd<VectorNodeChildEdit::kRemove>;

}  // namespace Orvanta
