#include "orvanta/commands/RemoveRightEdgeModCmd.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/EdgeModifiable.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

EdgeModification RemoveRightEdgeModCmd::removeEdgeMod(
    EdgeModCommandHandler& handler, std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
    std::string const& groupName, std::shared_ptr<Parameter<double> const> const& parameter) const {
  return handler.removeRightEdgeModification(groupName, edgeModifiable, parameter);
}

std::vector<EdgeModification> RemoveRightEdgeModCmd::edgeMods(EdgeModifiable const& edgeModifiable,
                                                              std::string const& groupName) const {
  return edgeModifiable.rightEdgeModifications(groupName);
}

void RemoveRightEdgeModCmd::restoreEdgeMod(
    EdgeModCommandHandler& handler, std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
    std::string const& groupName, EdgeModification const& modification, std::size_t index) const {
  handler.restoreRightEdgeModification(groupName, edgeModifiable, modification, index);
}

}  // namespace Orvanta
