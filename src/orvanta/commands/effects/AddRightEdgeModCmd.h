#pragma once

#include "orvanta/commands/effects/AddEdgeModCmd.h"
#include "orvanta/effects/Edge.h"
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

  // `Edge::kRight`.
  Edge edge() const override;
};

}  // namespace Orvanta
