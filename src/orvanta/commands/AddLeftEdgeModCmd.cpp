/*
 * Directs the add and remove steps of the command to the left-edge calls of the edge-modification
 * handler.
 */
#include "orvanta/commands/AddLeftEdgeModCmd.h"

#include <utility>

#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

void AddLeftEdgeModCmd::addEdgeMod(EdgeModCommandHandler* handler,
                                   std::shared_ptr<EdgeModifiable const> edgeModifiable,
                                   std::string groupName, EdgeModification modification) {
  handler->addLeftEdgeModification(groupName, std::move(edgeModifiable), modification);
}

// Only the modification's parameter goes to the handler, so removal finds its target by group,
// object and parameter, whatever the rest of `modification` holds.
void AddLeftEdgeModCmd::removeEdgeMod(EdgeModCommandHandler* handler,
                                      std::shared_ptr<EdgeModifiable const> edgeModifiable,
                                      std::string const& groupName,
                                      EdgeModification const& modification) {
  handler->removeLeftEdgeModification(groupName, std::move(edgeModifiable),
                                      modification.parameter());
}

}  // namespace Orvanta
