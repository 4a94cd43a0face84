#pragma once

#include <cstddef>
#include <string_view>

#include "orvanta/commands/nodes/VectorNodeChildEdit.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/model/refcount_ptr.h"

namespace Orvanta {

class VectorNode;

// Adds a node to another node's children, or takes it out, through the handler, and does the
// reverse when undone. Made by `create(parent, child)`, which checks nothing. The command holds
// a reference to both nodes, so a detached child lives as long as a command that names it.
// Its two instances are named below:
//
// `AddVectorNodeChildCmd` attaches the child at the end of the parent's children through the
// handler's `addVectorNodeChild`, and takes that entry out again when undone
// (`withdrawVectorNodeChild` takes the child's last entry, so a child listed before keeps its
// earlier place). Redo appends it at the end once more. Adding refuses what the parent refuses
// (a null child, a node under itself, a child holding a node or a parameter of another project
// at any depth); undoing after the child was taken out meanwhile throws
// the node's `std::runtime_error` "VectorNode::removeChild: child doesn't exist", changing
// nothing.
//
// `RemoveVectorNodeChildCmd` detaches the child through the handler's `removeVectorNodeChild`,
// which takes its first entry, and puts it back at the place that entry had when undone
// (`restoreVectorNodeChild`), so that the tree is as it was. Removing a node that is not among
// the parent's children throws the node's `std::runtime_error` "VectorNode::removeChild: child
// doesn't exist", changing nothing.
//
// Written as `<AddVectorNodeChildCmd id="1"  />` or `<RemoveVectorNodeChildCmd id="1"  />`: no
// node is named.
template <VectorNodeChildEdit kEdit>
class ORVANTA_EXPORT VectorNodeChildCmd : public CommandBase<VectorNodeChildCmd<kEdit>> {
 public:
  static constexpr std::string_view kXmlName =
      kEdit == VectorNodeChildEdit::kAdd ? "AddVectorNodeChildCmd" : "RemoveVectorNodeChildCmd";

  VectorNodeChildCmd(refcount_ptr<VectorNode const> parent, refcount_ptr<VectorNode> child);

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  refcount_ptr<VectorNode const> parent_;
  refcount_ptr<VectorNode> child_;
  // Where the latest removal took the child from; unused by an addition.
  std::size_t index_ = 0;
};

using AddVectorNodeChildCmd = VectorNodeChildCmd<VectorNodeChildEdit::kAdd>;
using RemoveVectorNodeChildCmd = VectorNodeChildCmd<VectorNodeChildEdit::kRemove>;

extern template class ORVANTA_EXPORT VectorNodeChildCmd<VectorNodeChildEdit::kAdd>;
extern template class ORVANTA_EXPORT VectorNodeChildCmd<VectorNodeChildEdit::kRemove>;

}  // namespace Orvanta
