#include "orvanta/commands/RemoveRightEdgeModCmd.h"

#include <memory>

#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

RemoveRightEdgeModCmd* RemoveRightEdgeModCmd::clone() const {
  auto owned = std::make_unique<RemoveRightEdgeModCmd>(edgeModifiable(), groupName(), parameter());
  owned->setRemovedEdgeMod(removedEdgeMod());
  return owned.release();
}

EdgeModification RemoveRightEdgeModCmd::removeEdgeMod(
    EdgeModCommandHandler& handler, std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
    std::string const& groupName, std::shared_ptr<Parameter<double> const> const& parameter) const {
  return handler.removeRightEdgeModification(groupName, edgeModifiable, parameter);
}

void RemoveRightEdgeModCmd::addEdgeMod(EdgeModCommandHandler& handler,
                                       std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                                       std::string const& groupName,
                                       EdgeModification const& modification) const {
  handler.addRightEdgeModification(groupName, edgeModifiable, modification);
}

}  // namespace Orvanta
