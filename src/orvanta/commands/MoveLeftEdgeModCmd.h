#pragma once

#include <memory>
#include <string>

#include "orvanta/commands/MoveEdgeModCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Changes the length of the left edge of a group by an offset (see `MoveEdgeModCmd`). Made by
// `create(edgeModifiable, groupName, offset)`. Written as `<MoveLeftEdgeModCmd id="1"  />`.
class ORVANTA_EXPORT MoveLeftEdgeModCmd : public CommandBase<MoveLeftEdgeModCmd, MoveEdgeModCmd> {
 public:
  static constexpr char kXmlName[] = "MoveLeftEdgeModCmd";

  using CommandBase::CommandBase;

 protected:
  // `leftEdgeModificationLength` and the handler's `setLeftEdgeModificationLength`.
  SafeRational edgeLength(EdgeModifiable const& edgeModifiable,
                          std::string const& groupName) const override;
  void setEdgeLength(EdgeModCommandHandler& handler,
                     std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                     std::string const& groupName, SafeRational length) const override;
};

}  // namespace Orvanta
