/*
 * Supplies the right edge to the length-changing logic inherited from `MoveEdgeModCmd`.
 */
#include "orvanta/commands/effects/MoveRightEdgeModCmd.h"

namespace Orvanta {

Edge MoveRightEdgeModCmd::edge() const {
  return Edge::kRight;
}

}  // namespace Orvanta
