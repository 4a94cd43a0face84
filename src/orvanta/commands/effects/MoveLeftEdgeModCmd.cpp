/*
 * Supplies the left edge to the length-changing logic inherited from `MoveEdgeModCmd`.
 */
#include "orvanta/commands/effects/MoveLeftEdgeModCmd.h"

namespace Orvanta {

Edge MoveLeftEdgeModCmd::edge() const {
  return Edge::kLeft;
}

}  // namespace Orvanta
