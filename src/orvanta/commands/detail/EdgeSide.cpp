#include "orvanta/commands/detail/EdgeSide.h"

#include <utility>

#include "orvanta/effects/EdgeModifiable.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta::detail {

std::vector<EdgeModification> edgeModifications(EdgeModifiable const& target, Edge edge,
                                                std::string const& groupName) {
  return edge == Edge::kLeft ? target.leftEdgeModifications(groupName)
                             : target.rightEdgeModifications(groupName);
}

SafeRational edgeModificationLength(EdgeModifiable const& target, Edge edge,
                                    std::string const& groupName) {
  return edge == Edge::kLeft ? target.leftEdgeModificationLength(groupName)
                             : target.rightEdgeModificationLength(groupName);
}

void setEdgeModificationLength(EdgeModCommandHandler& handler, Edge edge,
                               std::string const& groupName,
                               std::shared_ptr<EdgeModifiable const> target, SafeRational length) {
  if (edge == Edge::kLeft) {
    handler.setLeftEdgeModificationLength(groupName, std::move(target), length);
  } else {
    handler.setRightEdgeModificationLength(groupName, std::move(target), length);
  }
}

void addEdgeModification(EdgeModCommandHandler& handler, Edge edge, std::string const& groupName,
                         std::shared_ptr<EdgeModifiable const> target,
                         EdgeModification const& modification) {
  if (edge == Edge::kLeft) {
    handler.addLeftEdgeModification(groupName, std::move(target), modification);
  } else {
    handler.addRightEdgeModification(groupName, std::move(target), modification);
  }
}

EdgeModification removeEdgeModification(EdgeModCommandHandler& handler, Edge edge,
                                        std::string const& groupName,
                                        std::shared_ptr<EdgeModifiable const> target,
                                        std::shared_ptr<Parameter<double> const> parameter) {
  return edge == Edge::kLeft ? handler.removeLeftEdgeModification(groupName, std::move(target),
                                                                  std::move(parameter))
                             : handler.removeRightEdgeModification(groupName, std::move(target),
                                                                   std::move(parameter));
}

void restoreEdgeModification(EdgeModCommandHandler& handler, Edge edge,
                             std::string const& groupName,
                             std::shared_ptr<EdgeModifiable const> target,
                             EdgeModification const& modification, std::size_t index) {
  if (edge == Edge::kLeft) {
    handler.restoreLeftEdgeModification(groupName, std::move(target), modification, index);
  } else {
    handler.restoreRightEdgeModification(groupName, std::move(target), modification, index);
  }
}

}  // namespace Orvanta::detail
