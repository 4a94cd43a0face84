/*
 * Binds the length-changing base command to the left edge: one override reads the length from the
 * object, the other writes it through the handler.
 */
#include "orvanta/commands/MoveLeftEdgeModCmd.h"

#include "orvanta/effects/EdgeModifiable.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

SafeRational MoveLeftEdgeModCmd::edgeLength(EdgeModifiable const& edgeModifiable,
                                            std::string const& groupName) const {
  return edgeModifiable.leftEdgeModificationLength(groupName);
}

void MoveLeftEdgeModCmd::setEdgeLength(EdgeModCommandHandler& handler,
                                       std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                                       std::string const& groupName, SafeRational length) const {
  // The object is const here, so the change has to go through the handler.
  handler.setLeftEdgeModificationLength(groupName, edgeModifiable, length);
}

}  // namespace Orvanta
