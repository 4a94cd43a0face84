#pragma once

#include <cstddef>

#include "orvanta/commands/detail/VectorNodeChildCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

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
class ORVANTA_EXPORT RemoveVectorNodeChildCmd
    : public detail::VectorNodeChildCmd<RemoveVectorNodeChildCmd> {
 public:
  static constexpr char kXmlName[] = "RemoveVectorNodeChildCmd";

  using detail::VectorNodeChildCmd<RemoveVectorNodeChildCmd>::VectorNodeChildCmd;

 protected:
  void perform(CommandHandler& handler) override;
  void reverse(CommandHandler& handler) override;

 private:
  // Where the latest `execute` took the child from.
  std::size_t index_ = 0;
};

}  // namespace Orvanta
