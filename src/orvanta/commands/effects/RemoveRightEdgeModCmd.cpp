/*
 * Fixes the edge that the inherited command works on: the right one.
 */
#include "orvanta/commands/effects/RemoveRightEdgeModCmd.h"

namespace Orvanta {

Edge RemoveRightEdgeModCmd::edge() const {
  return Edge::kRight;
}

}  // namespace Orvanta
