#include "orvanta/project/DefaultEdgeModCommandHandler.h"

#include <cstddef>
#include <utility>

#include "orvanta/effects/EdgeModifiable.h"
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

void DefaultEdgeModCommandHandler::setLeftEdgeModificationLength(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    SafeRational length) {
  mutableTarget(target).setLeftEdgeModificationLength(groupName, length);
}

void DefaultEdgeModCommandHandler::setRightEdgeModificationLength(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    SafeRational length) {
  mutableTarget(target).setRightEdgeModificationLength(groupName, length);
}

void DefaultEdgeModCommandHandler::addLeftEdgeModification(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    EdgeModification const& modification) {
  mutableTarget(target).addLeftEdgeModification(groupName, modification);
}

void DefaultEdgeModCommandHandler::addRightEdgeModification(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    EdgeModification const& modification) {
  mutableTarget(target).addRightEdgeModification(groupName, modification);
}

EdgeModification DefaultEdgeModCommandHandler::removeLeftEdgeModification(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    std::shared_ptr<Parameter<double> const> parameter) {
  return mutableTarget(target).removeLeftEdgeModification(groupName, std::move(parameter));
}

EdgeModification DefaultEdgeModCommandHandler::removeRightEdgeModification(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    std::shared_ptr<Parameter<double> const> parameter) {
  return mutableTarget(target).removeRightEdgeModification(groupName, std::move(parameter));
}

void DefaultEdgeModCommandHandler::restoreLeftEdgeModification(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    EdgeModification modification, std::size_t index) {
  mutableTarget(target).restoreLeftEdgeModification(groupName, std::move(modification), index);
}

void DefaultEdgeModCommandHandler::restoreRightEdgeModification(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    EdgeModification modification, std::size_t index) {
  mutableTarget(target).restoreRightEdgeModification(groupName, std::move(modification), index);
}

}  // namespace Orvanta
