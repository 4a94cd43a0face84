/*
 * Picks the left or right variant of a target's edge queries, so callers can pass the side as a
 * value.
 */
#include "orvanta/commands/detail/EdgeSide.h"

#include "orvanta/effects/EdgeModifiable.h"

namespace Orvanta::detail {

std::vector<EdgeModification> edgeModifications(EdgeModifiable const& target, Edge edge,
                                                std::string const& groupName) {
  // Every value other than `kLeft` takes the right side.
  return edge == Edge::kLeft ? target.leftEdgeModifications(groupName)
                             : target.rightEdgeModifications(groupName);
}

SafeRational edgeModificationLength(EdgeModifiable const& target, Edge edge,
                                    std::string const& groupName) {
  // Uses the same test as `edgeModifications`, so the length and the list for one `edge` come from
  // the same side.
  return edge == Edge::kLeft ? target.leftEdgeModificationLength(groupName)
                             : target.rightEdgeModificationLength(groupName);
}

}  // namespace Orvanta::detail
