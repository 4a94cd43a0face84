/*
 * Binds the edge-neutral removal command to the left edge: each override forwards to the left-edge
 * call of the handler or of the target and keeps no state of its own. The argument order changes
 * on the way, since the handler takes the group name before the target.
 */
#include "orvanta/commands/RemoveLeftEdgeModCmd.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/EdgeModifiable.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

EdgeModification RemoveLeftEdgeModCmd::removeEdgeMod(
    EdgeModCommandHandler& handler, std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
    std::string const& groupName, std::shared_ptr<Parameter<double> const> const& parameter) const {
  return handler.removeLeftEdgeModification(groupName, edgeModifiable, parameter);
}

std::vector<EdgeModification> RemoveLeftEdgeModCmd::edgeMods(EdgeModifiable const& edgeModifiable,
                                                             std::string const& groupName) const {
  return edgeModifiable.leftEdgeModifications(groupName);
}

// The index goes to the handler together with the modification, because the modification alone
// does not say which place in the group's list it is to take.
void RemoveLeftEdgeModCmd::restoreEdgeMod(
    EdgeModCommandHandler& handler, std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
    std::string const& groupName, EdgeModification const& modification, std::size_t index) const {
  handler.restoreLeftEdgeModification(groupName, edgeModifiable, modification, index);
}

}  // namespace Orvanta
