/*
 * Turns the separate left and right members of `EdgeModifiable` into calls that carry the edge as
 * an argument, so that a holder implements each operation once. It keeps no state, takes no lock
 * and checks nothing: results and exceptions come straight from the holder's protected members.
 * `membersOf` serves the opposite direction, letting code that has an `Edge` value reach the left
 * or right members of an arbitrary `EdgeModifiable`.
 */
#include "orvanta/effects/EdgeModifiableByEdge.h"

#include <utility>

namespace Orvanta {

EdgeModifiableByEdge::EdgeModifiableByEdge() = default;

// `EdgeModifiable` is a virtual base and this class is abstract, so the virtual base is not copied
// from here: the concrete holder's own copy constructor has to initialise it.
EdgeModifiableByEdge::EdgeModifiableByEdge(EdgeModifiableByEdge const&) = default;

EdgeModifiableByEdge::~EdgeModifiableByEdge() = default;

// Picks the table of member pointers for an edge. The tables are static, so the returned reference
// stays valid for the life of the program. The pointers name virtual members, so a call through
// them still reaches the override of the actual object.
EdgeModifiableByEdge::Members const& EdgeModifiableByEdge::membersOf(Edge edge) {
  // Filled by position, so the entries must follow the order of the fields in `Members`. The add
  // and restore entries, like the others, must all name the same edge.
  static constexpr Members kLeft{
      &EdgeModifiable::setLeftEdgeModificationLength, &EdgeModifiable::leftEdgeModificationLength,
      &EdgeModifiable::leftEdgeModifications,         &EdgeModifiable::storedLeftEdgeModifications,
      &EdgeModifiable::addLeftEdgeModification,       &EdgeModifiable::removeLeftEdgeModification,
      &EdgeModifiable::restoreLeftEdgeModification};
  static constexpr Members kRight{&EdgeModifiable::setRightEdgeModificationLength,
                                  &EdgeModifiable::rightEdgeModificationLength,
                                  &EdgeModifiable::rightEdgeModifications,
                                  &EdgeModifiable::storedRightEdgeModifications,
                                  &EdgeModifiable::addRightEdgeModification,
                                  &EdgeModifiable::removeRightEdgeModification,
                                  &EdgeModifiable::restoreRightEdgeModification};
  // Any value other than `kLeft` selects the right table.
  return edge == Edge::kLeft ? kLeft : kRight;
}

void EdgeModifiableByEdge::setLeftEdgeModificationLength(std::string const& group,
                                                         SafeRational length) {
  // The edge is fixed here, and the holder's override sees it as its first argument.
  setEdgeModificationLength(Edge::kLeft, group, length);
}

void EdgeModifiableByEdge::setRightEdgeModificationLength(std::string const& group,
                                                          SafeRational length) {
  setEdgeModificationLength(Edge::kRight, group, length);
}

SafeRational EdgeModifiableByEdge::leftEdgeModificationLength(std::string const& group) const {
  return edgeModificationLength(Edge::kLeft, group);
}

SafeRational EdgeModifiableByEdge::rightEdgeModificationLength(std::string const& group) const {
  return edgeModificationLength(Edge::kRight, group);
}

std::vector<EdgeModification> EdgeModifiableByEdge::leftEdgeModifications(
    std::string const& group) const {
  return edgeModifications(Edge::kLeft, group);
}

std::vector<EdgeModification> EdgeModifiableByEdge::rightEdgeModifications(
    std::string const& group) const {
  return edgeModifications(Edge::kRight, group);
}

std::span<EdgeModification const> EdgeModifiableByEdge::storedLeftEdgeModifications(
    std::string const& group) const {
  // Passes the holder's span through without copying, so how long it stays valid depends on the
  // holder's storage.
  return storedEdgeModifications(Edge::kLeft, group);
}

std::span<EdgeModification const> EdgeModifiableByEdge::storedRightEdgeModifications(
    std::string const& group) const {
  return storedEdgeModifications(Edge::kRight, group);
}

void EdgeModifiableByEdge::addLeftEdgeModification(std::string const& group,
                                                   EdgeModification const& modification) {
  addEdgeModification(Edge::kLeft, group, modification);
}

void EdgeModifiableByEdge::addRightEdgeModification(std::string const& group,
                                                    EdgeModification const& modification) {
  addEdgeModification(Edge::kRight, group, modification);
}

EdgeModification EdgeModifiableByEdge::removeLeftEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  // The shared pointer is taken by value and moved on, which avoids a second reference count
  // change.
  return removeEdgeModification(Edge::kLeft, group, std::move(parameter));
}

EdgeModification EdgeModifiableByEdge::removeRightEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  return removeEdgeModification(Edge::kRight, group, std::move(parameter));
}

void EdgeModifiableByEdge::restoreLeftEdgeModification(std::string const& group,
                                                       EdgeModification modification,
                                                       std::size_t index) {
  // The modification is handed over by move; the index is the position it should take in the
  // holder's list.
  restoreEdgeModification(Edge::kLeft, group, std::move(modification), index);
}

void EdgeModifiableByEdge::restoreRightEdgeModification(std::string const& group,
                                                        EdgeModification modification,
                                                        std::size_t index) {
  restoreEdgeModification(Edge::kRight, group, std::move(modification), index);
}

}  // namespace Orvanta
