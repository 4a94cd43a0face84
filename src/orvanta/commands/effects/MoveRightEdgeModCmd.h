#pragma once

#include "orvanta/commands/effects/MoveEdgeModCmd.h"
#include "orvanta/effects/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Changes the length of the right edge of a group by an offset (see `MoveEdgeModCmd`). Made by
// `create(edgeModifiable, groupName, offset)`. Written as `<MoveRightEdgeModCmd id="1"  />`.
class ORVANTA_EXPORT MoveRightEdgeModCmd : public CommandBase<MoveRightEdgeModCmd, MoveEdgeModCmd> {
 public:
  static constexpr char kXmlName[] = "MoveRightEdgeModCmd";

  using CommandBase::CommandBase;

  // `Edge::kRight`.
  Edge edge() const override;
};

}  // namespace Orvanta
