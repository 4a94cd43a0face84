#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/RemoveEdgeModCmd.h"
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

 protected:
  // The target's `leftEdgeModifications`, the handler's `removeLeftEdgeModification` and
  // `restoreLeftEdgeModification`.
  std::vector<EdgeModification> edgeMods(EdgeModifiable const& edgeModifiable,
                                         std::string const& groupName) const override;
  EdgeModification removeEdgeMod(
      EdgeModCommandHandler& handler, std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
      std::string const& groupName,
      std::shared_ptr<Parameter<double> const> const& parameter) const override;
  void restoreEdgeMod(EdgeModCommandHandler& handler,
                      std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                      std::string const& groupName, EdgeModification const& modification,
                      std::size_t index) const override;
};

}  // namespace Orvanta
