#include "orvanta/commands/AddRightEdgeModCmd.h"

namespace Orvanta {

Edge AddRightEdgeModCmd::edge() const {
  return Edge::kRight;
}

}  // namespace Orvanta
