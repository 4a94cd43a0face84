#pragma once

#include <memory>
#include <string>

#include "orvanta/commands/AddEdgeModCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Adds an edge modification to the right edge of a group (see `AddEdgeModCmd`). Made by
// `create(edgeModifiable, groupName, edgeModification)`. Written as
// `<AddRightEdgeModCmd id="1"  />`.
class ORVANTA_EXPORT AddRightEdgeModCmd : public CommandBase<AddRightEdgeModCmd, AddEdgeModCmd> {
 public:
  static constexpr char kXmlName[] = "AddRightEdgeModCmd";

  using CommandBase::CommandBase;

  // The handler's `addRightEdgeModification` and `removeRightEdgeModification`.
  void addEdgeMod(EdgeModCommandHandler* handler,
                  std::shared_ptr<EdgeModifiable const> edgeModifiable, std::string groupName,
                  EdgeModification modification) override;
  void removeEdgeMod(EdgeModCommandHandler* handler,
                     std::shared_ptr<EdgeModifiable const> edgeModifiable,
                     std::string const& groupName, EdgeModification const& modification) override;
};

}  // namespace Orvanta
