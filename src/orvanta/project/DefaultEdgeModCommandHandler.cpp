#include "orvanta/project/DefaultEdgeModCommandHandler.h"

#include <cstddef>
#include <utility>

#include "orvanta/effects/EdgeModifiable.h"
#include "orvanta/effects/EdgeModifiableByEdge.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

namespace {

// The project owns the model, so the target it was handed may be changed. Throws
// `OrvantaException` "attempting to use a null target" for an empty one.
EdgeModifiable& mutableTarget(std::shared_ptr<EdgeModifiable const> const& target) {
  if (target == nullptr) {
    throw OrvantaException("attempting to use a null target");
  }
  return const_cast<EdgeModifiable&>(*target);
}

}  // namespace

DefaultEdgeModCommandHandler::~DefaultEdgeModCommandHandler() = default;

void DefaultEdgeModCommandHandler::setEdgeModificationLength(
    Edge edge, std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    SafeRational length) {
  (mutableTarget(target).*EdgeModifiableByEdge::membersOf(edge).setLength)(groupName, length);
}

void DefaultEdgeModCommandHandler::addEdgeModification(Edge edge, std::string const& groupName,
                                                       std::shared_ptr<EdgeModifiable const> target,
                                                       EdgeModification const& modification) {
  (mutableTarget(target).*EdgeModifiableByEdge::membersOf(edge).add)(groupName, modification);
}

EdgeModification DefaultEdgeModCommandHandler::removeEdgeModification(
    Edge edge, std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    std::shared_ptr<Parameter<double> const> parameter) {
  return (mutableTarget(target).*EdgeModifiableByEdge::membersOf(edge).remove)(
      groupName, std::move(parameter));
}

void DefaultEdgeModCommandHandler::restoreEdgeModification(
    Edge edge, std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    EdgeModification modification, std::size_t index) {
  (mutableTarget(target).*EdgeModifiableByEdge::membersOf(edge).restore)(
      groupName, std::move(modification), index);
}

}  // namespace Orvanta
