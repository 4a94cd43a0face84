#pragma once

#include "orvanta/commands/effects/MoveEdgeModCmd.h"
#include "orvanta/effects/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Changes the length of the left edge of a group by an offset (see `MoveEdgeModCmd`). Made by
// `create(edgeModifiable, groupName, offset)`. Written as `<MoveLeftEdgeModCmd id="1"  />`.
class ORVANTA_EXPORT MoveLeftEdgeModCmd : public CommandBase<MoveLeftEdgeModCmd, MoveEdgeModCmd> {
 public:
  static constexpr char kXmlName[] = "MoveLeftEdgeModCmd";

  using CommandBase::CommandBase;

  // `Edge::kLeft`.
  Edge edge() const override;
};

}  // namespace Orvanta
