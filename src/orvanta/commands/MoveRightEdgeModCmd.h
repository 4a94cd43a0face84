#pragma once

#include <memory>
#include <string>

#include "orvanta/commands/MoveEdgeModCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Changes the length of the right edge of a group by an offset (see `MoveEdgeModCmd`). Made by
// `create(edgeModifiable, groupName, offset)`. Written as `<MoveRightEdgeModCmd id="1"  />`.
class ORVANTA_EXPORT MoveRightEdgeModCmd : public CommandBase<MoveRightEdgeModCmd, MoveEdgeModCmd> {
 public:
  static constexpr char kXmlName[] = "MoveRightEdgeModCmd";

  using CommandBase::CommandBase;

 protected:
  // `rightEdgeModificationLength` and the handler's `setRightEdgeModificationLength`.
  SafeRational edgeLength(EdgeModifiable const& edgeModifiable,
                          std::string const& groupName) const override;
  void setEdgeLength(EdgeModCommandHandler& handler,
                     std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                     std::string const& groupName, SafeRational length) const override;
};

}  // namespace Orvanta
