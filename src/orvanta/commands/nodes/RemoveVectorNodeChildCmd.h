#pragma once

#include <cstddef>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/model/refcount_ptr.h"

namespace Orvanta {

class VectorNode;

// Detaches a node from another node's children through the handler's `removeVectorNodeChild`,
// which takes its first entry, and puts it back at the place that entry had when undone
// (`restoreVectorNodeChild`), so that the tree is as it was. Made by `create(parent, child)`,
// which checks nothing. The command holds a reference to both nodes, so the removed child
// lives while the command is in the history.
//
// Removing a node that is not among the parent's children throws the node's
// `std::runtime_error` "VectorNode::removeChild: child doesn't exist", changing nothing.
//
// Written as `<RemoveVectorNodeChildCmd id="1"  />`: no node is named.
class ORVANTA_EXPORT RemoveVectorNodeChildCmd : public CommandBase<RemoveVectorNodeChildCmd> {
 public:
  static constexpr char kXmlName[] = "RemoveVectorNodeChildCmd";

  RemoveVectorNodeChildCmd(refcount_ptr<VectorNode const> parent, refcount_ptr<VectorNode> child);

 protected:
  void perform(CommandHandler& handler) override;
  void reverse(CommandHandler& handler) override;

 private:
  refcount_ptr<VectorNode const> parent_;
  refcount_ptr<VectorNode> child_;
  // Where the latest `execute` took the child from.
  std::size_t index_ = 0;
};

}  // namespace Orvanta
