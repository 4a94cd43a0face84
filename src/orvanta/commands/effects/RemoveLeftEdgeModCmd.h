#pragma once

#include "orvanta/commands/effects/RemoveEdgeModCmd.h"
#include "orvanta/effects/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Takes the modification of a parameter out of the left edge of a group (see
// `RemoveEdgeModCmd`). Made by `create(edgeModifiable, groupName, parameter)`. Written as
// `<RemoveLeftEdgeModCmd id="1"  />`.
class ORVANTA_EXPORT RemoveLeftEdgeModCmd
    : public CommandBase<RemoveLeftEdgeModCmd, RemoveEdgeModCmd> {
 public:
  static constexpr char kXmlName[] = "RemoveLeftEdgeModCmd";

  using CommandBase::CommandBase;

  // `Edge::kLeft`.
  Edge edge() const override;
};

}  // namespace Orvanta
