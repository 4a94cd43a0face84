#include "orvanta/commands/AddRightEdgeModCmd.h"

#include <utility>

#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

void AddRightEdgeModCmd::addEdgeMod(EdgeModCommandHandler* handler,
                                    std::shared_ptr<EdgeModifiable const> edgeModifiable,
                                    std::string groupName, EdgeModification modification) {
  handler->addRightEdgeModification(groupName, std::move(edgeModifiable), modification);
}

void AddRightEdgeModCmd::removeEdgeMod(EdgeModCommandHandler* handler,
                                       std::shared_ptr<EdgeModifiable const> edgeModifiable,
                                       std::string const& groupName,
                                       EdgeModification const& modification) {
  handler->removeRightEdgeModification(groupName, std::move(edgeModifiable),
                                       modification.parameter());
}

}  // namespace Orvanta
