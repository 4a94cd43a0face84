/*
 * Binds each edge-named member of the interface to Edge::kLeft or Edge::kRight and passes the call
 * to the virtual member that takes the edge. The call therefore lands in the holder's own
 * override, with whatever locking and change reporting that override adds. Nothing is stored or
 * checked here, so results and exceptions reach the caller as the override gives them.
 */
#include "orvanta/effects/edges/EdgeModifiable.h"

#include <memory>
#include <utility>

namespace Orvanta {

// Defined out of line as the first virtual that is neither pure nor inline, which under the
// Itanium C++ ABI makes this source file the home of the class's vtable.
EdgeModifiable::~EdgeModifiable() = default;

// The answer is null for every parameter, so a holder whose parts keep the lists has to override
// this.
std::shared_ptr<EdgeModifiable const> EdgeModifiable::edgeModificationPart(
    std::shared_ptr<Parameter<double> const> const& /*parameter*/) const {
  return nullptr;
}

void EdgeModifiable::setLeftEdgeModificationLength(std::string const& group, SafeRational length) {
  setEdgeModificationLength(Edge::kLeft, group, length);
}

void EdgeModifiable::setRightEdgeModificationLength(std::string const& group, SafeRational length) {
  setEdgeModificationLength(Edge::kRight, group, length);
}

SafeRational EdgeModifiable::leftEdgeModificationLength(std::string const& group) const {
  return edgeModificationLength(Edge::kLeft, group);
}

SafeRational EdgeModifiable::rightEdgeModificationLength(std::string const& group) const {
  return edgeModificationLength(Edge::kRight, group);
}

std::vector<EdgeModification> EdgeModifiable::leftEdgeModifications(
    std::string const& group) const {
  return edgeModifications(Edge::kLeft, group);
}

std::vector<EdgeModification> EdgeModifiable::rightEdgeModifications(
    std::string const& group) const {
  return edgeModifications(Edge::kRight, group);
}

// The span comes straight from the override, so it views the holder's list and must not outlive
// the next change to it.
std::span<EdgeModification const> EdgeModifiable::storedLeftEdgeModifications(
    std::string const& group) const {
  return storedEdgeModifications(Edge::kLeft, group);
}

std::span<EdgeModification const> EdgeModifiable::storedRightEdgeModifications(
    std::string const& group) const {
  return storedEdgeModifications(Edge::kRight, group);
}

void EdgeModifiable::addLeftEdgeModification(std::string const& group,
                                             EdgeModification const& modification) {
  addEdgeModification(Edge::kLeft, group, modification);
}

void EdgeModifiable::addRightEdgeModification(std::string const& group,
                                              EdgeModification const& modification) {
  addEdgeModification(Edge::kRight, group, modification);
}

// The pointer arrives by value and is moved on, which spares a second reference count update.
EdgeModification EdgeModifiable::removeLeftEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  return removeEdgeModification(Edge::kLeft, group, std::move(parameter));
}

EdgeModification EdgeModifiable::removeRightEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  return removeEdgeModification(Edge::kRight, group, std::move(parameter));
}

// A named rvalue reference is an lvalue, so std::move is needed again to pass it on. It is only a
// cast: if the override throws before taking the modification, the caller still has it.
void EdgeModifiable::restoreLeftEdgeModification(std::string const& group,
                                                 EdgeModification&& modification,
                                                 std::size_t index) {
  restoreEdgeModification(Edge::kLeft, group, std::move(modification), index);
}

void EdgeModifiable::restoreRightEdgeModification(std::string const& group,
                                                  EdgeModification&& modification,
                                                  std::size_t index) {
  restoreEdgeModification(Edge::kRight, group, std::move(modification), index);
}

}  // namespace Orvanta
