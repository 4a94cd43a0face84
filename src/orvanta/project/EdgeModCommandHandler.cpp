/*
 * Turns each edit named after an edge into the virtual edit that takes the edge as an argument.
 * Nothing is checked or stored here: refusals, results and exceptions are those of the
 * implementing handler. An implementer therefore overrides just the general edits and gets both
 * named forms of each.
 */
#include "orvanta/project/EdgeModCommandHandler.h"

#include <utility>

namespace Orvanta {

EdgeModCommandHandler::~EdgeModCommandHandler() = default;

// `target` arrives by value and is moved on, which spares a second change of its reference count.
void EdgeModCommandHandler::setLeftEdgeModificationLength(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    SafeRational length) {
  setEdgeModificationLength(Edge::kLeft, groupName, std::move(target), length);
}

void EdgeModCommandHandler::setRightEdgeModificationLength(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    SafeRational length) {
  setEdgeModificationLength(Edge::kRight, groupName, std::move(target), length);
}

// `modification` goes on by reference, so no copy is made at this step.
void EdgeModCommandHandler::addLeftEdgeModification(std::string const& groupName,
                                                    std::shared_ptr<EdgeModifiable const> target,
                                                    EdgeModification const& modification) {
  addEdgeModification(Edge::kLeft, groupName, std::move(target), modification);
}

void EdgeModCommandHandler::addRightEdgeModification(std::string const& groupName,
                                                     std::shared_ptr<EdgeModifiable const> target,
                                                     EdgeModification const& modification) {
  addEdgeModification(Edge::kRight, groupName, std::move(target), modification);
}

// The removed modification comes straight back to the caller, who needs it for the undo. Restoring
// has no form named after an edge, so that undo must pass `Edge::kLeft` itself.
EdgeModification EdgeModCommandHandler::removeLeftEdgeModification(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    std::shared_ptr<Parameter<double> const> parameter) {
  return removeEdgeModification(Edge::kLeft, groupName, std::move(target), std::move(parameter));
}

// As for the left edge, but the undo must pass `Edge::kRight`.
EdgeModification EdgeModCommandHandler::removeRightEdgeModification(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    std::shared_ptr<Parameter<double> const> parameter) {
  return removeEdgeModification(Edge::kRight, groupName, std::move(target), std::move(parameter));
}

}  // namespace Orvanta
