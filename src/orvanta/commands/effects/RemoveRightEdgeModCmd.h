#pragma once

#include "orvanta/commands/effects/RemoveEdgeModCmd.h"
#include "orvanta/effects/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Takes the modification of a parameter out of the right edge of a group (see
// `RemoveEdgeModCmd`). Made by `create(edgeModifiable, groupName, parameter)`. Written as
// `<RemoveRightEdgeModCmd id="1"  />`.
class ORVANTA_EXPORT RemoveRightEdgeModCmd
    : public CommandBase<RemoveRightEdgeModCmd, RemoveEdgeModCmd> {
 public:
  static constexpr char kXmlName[] = "RemoveRightEdgeModCmd";

  using CommandBase::CommandBase;

  // `Edge::kRight`.
  Edge edge() const override;
};

}  // namespace Orvanta
