/*
 * Makes the inherited add and remove steps work on the left edge.
 */
#include "orvanta/commands/effects/AddLeftEdgeModCmd.h"

namespace Orvanta {

Edge AddLeftEdgeModCmd::edge() const {
  return Edge::kLeft;
}

}  // namespace Orvanta
