/*
 * Fixes the edge this command works on to the right one.
 */
#include "orvanta/commands/RemoveRightEdgeModCmd.h"

namespace Orvanta {

Edge RemoveRightEdgeModCmd::edge() const {
  return Edge::kRight;
}

}  // namespace Orvanta
