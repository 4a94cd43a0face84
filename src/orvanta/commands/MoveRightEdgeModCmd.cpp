/*
 * Ties the shared edge-moving command to the right edge, reading a group's length straight from
 * the object and writing it by way of the handler.
 */
#include "orvanta/commands/MoveRightEdgeModCmd.h"

#include "orvanta/effects/EdgeModifiable.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

SafeRational MoveRightEdgeModCmd::edgeLength(EdgeModifiable const& edgeModifiable,
                                             std::string const& groupName) const {
  return edgeModifiable.rightEdgeModificationLength(groupName);
}

void MoveRightEdgeModCmd::setEdgeLength(EdgeModCommandHandler& handler,
                                        std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                                        std::string const& groupName, SafeRational length) const {
  // `edgeModifiable` points to a const object, so writing is left to the handler.
  handler.setRightEdgeModificationLength(groupName, edgeModifiable, length);
}

}  // namespace Orvanta
