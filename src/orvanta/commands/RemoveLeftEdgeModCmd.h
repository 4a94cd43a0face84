#pragma once

#include <memory>
#include <string>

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

  [[nodiscard]] RemoveLeftEdgeModCmd* clone() const override;

 protected:
  // The handler's `removeLeftEdgeModification` and `addLeftEdgeModification`.
  EdgeModification removeEdgeMod(
      EdgeModCommandHandler& handler, std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
      std::string const& groupName,
      std::shared_ptr<Parameter<double> const> const& parameter) const override;
  void addEdgeMod(EdgeModCommandHandler& handler,
                  std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                  std::string const& groupName,
                  EdgeModification const& modification) const override;
};

}  // namespace Orvanta
