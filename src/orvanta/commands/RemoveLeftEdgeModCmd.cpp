#include "orvanta/commands/RemoveLeftEdgeModCmd.h"

#include <memory>

#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

RemoveLeftEdgeModCmd* RemoveLeftEdgeModCmd::clone() const {
  auto owned = std::make_unique<RemoveLeftEdgeModCmd>(edgeModifiable(), groupName(), parameter());
  owned->setRemovedEdgeMod(removedEdgeMod());
  return owned.release();
}

EdgeModification RemoveLeftEdgeModCmd::removeEdgeMod(
    EdgeModCommandHandler& handler, std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
    std::string const& groupName, std::shared_ptr<Parameter<double> const> const& parameter) const {
  return handler.removeLeftEdgeModification(groupName, edgeModifiable, parameter);
}

void RemoveLeftEdgeModCmd::addEdgeMod(EdgeModCommandHandler& handler,
                                      std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                                      std::string const& groupName,
                                      EdgeModification const& modification) const {
  handler.addLeftEdgeModification(groupName, edgeModifiable, modification);
}

}  // namespace Orvanta
