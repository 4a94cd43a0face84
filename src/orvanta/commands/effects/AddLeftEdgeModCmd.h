#pragma once

#include "orvanta/commands/effects/AddEdgeModCmd.h"
#include "orvanta/effects/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Adds an edge modification to the left edge of a group (see `AddEdgeModCmd`). Made by
// `create(edgeModifiable, groupName, edgeModification)`. Written as
// `<AddLeftEdgeModCmd id="1"  />`.
class ORVANTA_EXPORT AddLeftEdgeModCmd : public CommandBase<AddLeftEdgeModCmd, AddEdgeModCmd> {
 public:
  static constexpr char kXmlName[] = "AddLeftEdgeModCmd";

  using CommandBase::CommandBase;

  // `Edge::kLeft`.
  Edge edge() const override;
};

}  // namespace Orvanta
