/*
 * Fixes the edge that the inherited command works on: the left one.
 */
#include "orvanta/commands/effects/RemoveLeftEdgeModCmd.h"

namespace Orvanta {

Edge RemoveLeftEdgeModCmd::edge() const {
  return Edge::kLeft;
}

}  // namespace Orvanta
