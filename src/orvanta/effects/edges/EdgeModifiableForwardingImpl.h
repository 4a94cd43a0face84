/*
 * Defines the forwarding members that a holder's .cpp instantiates. A read optionally takes the
 * read lock, chosen at compile time by kReads, and then asks the owned set. A change goes to the
 * owned set first and is reported through the holder only once it has succeeded, so observers that
 * read back see the new state.
 */
#pragma once

#include <utility>

#include "orvanta/effects/edges/EdgeModifiableForwarding.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/detail/PolicyFlags.h"
#include "orvanta/model/detail/ReadLockIf.h"

namespace Orvanta {

// Runs as a base constructor, before Holder's own members and body, so holder() must not be used
// here.
template <typename Holder, EdgeModifiableReads kReads>
ORVANTA_EXPORT EdgeModifiableForwarding<Holder, kReads>::EdgeModifiableForwarding(
    Temporal const* owner, Parametric const* parametric)
    : edgeModifications_(DefaultEdgeModifiable::create(owner, parametric, nullptr)) {}

// Runs after Holder's own destructor, so nothing here may call holder(); the owned set is released
// with the unique_ptr.
template <typename Holder, EdgeModifiableReads kReads>
ORVANTA_EXPORT EdgeModifiableForwarding<Holder, kReads>::~EdgeModifiableForwarding() = default;

template <typename Holder, EdgeModifiableReads kReads>
SafeRational EdgeModifiableForwarding<Holder, kReads>::edgeModificationLength(
    Edge edge, std::string const& group) const {
  // The lock is a named local so that it lasts until the result has been built. With
  // kLengthsAndLists (3) the kLengths bit (1) is present and the read locks; with kNone (0) it
  // does not.
  detail::ReadLockIf<detail::holds(kReads, EdgeModifiableReads::kLengths)> const lock(holder());
  return ownSet().edgeModificationLength(edge, group);
}

template <typename Holder, EdgeModifiableReads kReads>
std::vector<EdgeModification> EdgeModifiableForwarding<Holder, kReads>::edgeModifications(
    Edge edge, std::string const& group) const {
  // The copies are made while the lock is held, so the returned vector stays usable after its
  // release.
  detail::ReadLockIf<detail::holds(kReads, EdgeModifiableReads::kLists)> const lock(holder());
  return ownSet().edgeModifications(edge, group);
}

template <typename Holder, EdgeModifiableReads kReads>
std::span<EdgeModification const> EdgeModifiableForwarding<Holder, kReads>::storedEdgeModifications(
    Edge edge, std::string const& group) const {
  // A lock taken here would end at the return, before the caller reads through the span, so it
  // could not protect that reading.
  return ownSet().storedEdgeModifications(edge, group);
}

template <typename Holder, EdgeModifiableReads kReads>
void EdgeModifiableForwarding<Holder, kReads>::setEdgeModificationLength(Edge edge,
                                                                         std::string const& group,
                                                                         SafeRational length) {
  // The old length is not compared, so setting an equal one is reported too.
  ownSet().setEdgeModificationLength(edge, group, length);
  holder().reportChange();
}

template <typename Holder, EdgeModifiableReads kReads>
void EdgeModifiableForwarding<Holder, kReads>::addEdgeModification(
    Edge edge, std::string const& group, EdgeModification const& modification) {
  ownSet().addEdgeModification(edge, group, modification);
  holder().reportChange();
}

template <typename Holder, EdgeModifiableReads kReads>
EdgeModification EdgeModifiableForwarding<Holder, kReads>::removeEdgeModification(
    Edge edge, std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  // Kept in a local so that the report comes after the removal and before the return.
  EdgeModification removed = ownSet().removeEdgeModification(edge, group, std::move(parameter));
  holder().reportChange();
  return removed;
}

template <typename Holder, EdgeModifiableReads kReads>
void EdgeModifiableForwarding<Holder, kReads>::restoreEdgeModification(
    Edge edge, std::string const& group, EdgeModification&& modification, std::size_t index) {
  // If this throws, for example for an index past the end, the report below is skipped.
  ownSet().restoreEdgeModification(edge, group, std::move(modification), index);
  holder().reportChange();
}

template <typename Holder, EdgeModifiableReads kReads>
std::shared_ptr<std::vector<std::string>>
EdgeModifiableForwarding<Holder, kReads>::edgeModGroupNames() const {
  // kGroupNames is 4, a bit that neither kNone (0) nor kLengthsAndLists (3) contains, so holders
  // using those sets read the names without locking here.
  detail::ReadLockIf<detail::holds(kReads, EdgeModifiableReads::kGroupNames)> const lock(holder());
  return edgeModifications_->edgeModGroupNames();
}

}  // namespace Orvanta
