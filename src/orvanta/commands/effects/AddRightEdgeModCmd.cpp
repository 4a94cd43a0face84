/*
 * Makes the inherited add and remove steps work on the right edge.
 */
#include "orvanta/commands/effects/AddRightEdgeModCmd.h"

namespace Orvanta {

Edge AddRightEdgeModCmd::edge() const {
  return Edge::kRight;
}

}  // namespace Orvanta
