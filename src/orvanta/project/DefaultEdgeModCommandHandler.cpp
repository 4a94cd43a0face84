/*
 * Carries out edge-modification edits on behalf of a project's commands. Each edit first turns the
 * const target into a mutable one through `ownedTarget`, which refuses a null or foreign target,
 * and then forwards to the target itself. Edits that put a modification into the target also check
 * its parameter, so both checks have passed before anything changes. The handler's one piece of
 * state is a plain pointer to the project's lock, which the checks compare against and never take.
 */
#include "orvanta/project/DefaultEdgeModCommandHandler.h"

#include <cstddef>
#include <utility>

#include "orvanta/effects/edges/EdgeModifiable.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/project/detail/HandlerArguments.h"

namespace Orvanta {

DefaultEdgeModCommandHandler::DefaultEdgeModCommandHandler(ReadWriteMutex const* projectMutex)
    : projectMutex_(projectMutex) {}

DefaultEdgeModCommandHandler::~DefaultEdgeModCommandHandler() = default;

// The project owns the model, so the target it was handed may be changed.
EdgeModifiable& DefaultEdgeModCommandHandler::ownedTarget(
    std::shared_ptr<EdgeModifiable const> const& target) const {
  // Tested before the binding check, so that a null target gets its own message.
  if (target == nullptr) {
    throw OrvantaException("attempting to use a null target");
  }
  detail::requireBound(target.get(), "target", projectMutex_);
  // The reference owns nothing: it is good only while the caller's shared pointer keeps the target
  // alive, which each edit's by-value `target` does until it returns.
  return const_cast<EdgeModifiable&>(*target);
}

void DefaultEdgeModCommandHandler::requireOwnedParameter(
    EdgeModification const& modification) const {
  detail::requireBound(modification.parameter().get(), "parameter", projectMutex_);
}

void DefaultEdgeModCommandHandler::setEdgeModificationLength(
    Edge edge, std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    SafeRational length) {
  ownedTarget(target).setEdgeModificationLength(edge, groupName, length);
}

void DefaultEdgeModCommandHandler::addEdgeModification(Edge edge, std::string const& groupName,
                                                       std::shared_ptr<EdgeModifiable const> target,
                                                       EdgeModification const& modification) {
  // The target is checked before the parameter, so when both are wrong the target's error is the
  // one thrown.
  EdgeModifiable& holder = ownedTarget(target);
  requireOwnedParameter(modification);
  holder.addEdgeModification(edge, groupName, modification);
}

EdgeModification DefaultEdgeModCommandHandler::removeEdgeModification(
    Edge edge, std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    std::shared_ptr<Parameter<double> const> parameter) {
  // Only the target is checked here, as a removal brings no new parameter into the project.
  return ownedTarget(target).removeEdgeModification(edge, groupName, std::move(parameter));
}

void DefaultEdgeModCommandHandler::restoreEdgeModification(
    Edge edge, std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    EdgeModification&& modification, std::size_t index) {
  EdgeModifiable& holder = ownedTarget(target);
  requireOwnedParameter(modification);
  // `modification` is still untouched if a check above throws, so the caller can keep it; the move
  // is merely a cast until the target takes it over.
  holder.restoreEdgeModification(edge, groupName, std::move(modification), index);
}

}  // namespace Orvanta
