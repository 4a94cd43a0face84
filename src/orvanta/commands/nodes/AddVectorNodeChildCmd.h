#pragma once

#include "orvanta/commands/detail/VectorNodeChildCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Attaches a node at the end of another node's children through the handler's
// `addVectorNodeChild`, and takes that entry out again when undone (`withdrawVectorNodeChild`
// takes the child's last entry, so a child listed before keeps its earlier place). Redo appends
// it at the end once more. Made by `create(parent, child)`, which checks nothing. The command
// holds a reference to both nodes, so a detached child lives as long as a command that names
// it.
//
// Adding refuses what the parent refuses (a null child, a node under itself); undoing after the
// child was taken out meanwhile throws the node's `std::runtime_error` "VectorNode::removeChild:
// child doesn't exist", changing nothing.
//
// Written as `<AddVectorNodeChildCmd id="1"  />`: no node is named.
class ORVANTA_EXPORT AddVectorNodeChildCmd
    : public detail::VectorNodeChildCmd<AddVectorNodeChildCmd> {
 public:
  static constexpr char kXmlName[] = "AddVectorNodeChildCmd";

  using detail::VectorNodeChildCmd<AddVectorNodeChildCmd>::VectorNodeChildCmd;

 protected:
  void perform(CommandHandler& handler) override;
  void reverse(CommandHandler& handler) override;

 private:
};

}  // namespace Orvanta
