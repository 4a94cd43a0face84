/*
 * Defines the template members that let a holder offer edge modifications by passing them to a
 * `DefaultEdgeModifiable` it owns. A change goes to the store first and is then announced through
 * the holder's `reportChange`, so observers find the new state. Reads of lengths, lists and group
 * names first set up a `ReadLockIf` on the holder, governed by the matching flag of `kReads`.
 * Since these are template definitions, a source that instantiates the template for a holder needs
 * them in view.
 */
#pragma once

#include <utility>

#include "orvanta/effects/EdgeModifiableForwarding.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/model/detail/ReadLockIf.h"

namespace Orvanta {

// The null argument is the length parameter, so lengths are converted without a particular
// parameter. The store only keeps the two pointers here, so a holder still under construction can
// pass itself as both.
template <typename Holder, EdgeModifiableReads kReads>
ORVANTA_EXPORT EdgeModifiableForwarding<Holder, kReads>::EdgeModifiableForwarding(
    Temporal const* owner, Parametric const* parametric)
    : edgeModifications_(DefaultEdgeModifiable::create(owner, parametric, nullptr)) {}

template <typename Holder, EdgeModifiableReads kReads>
ORVANTA_EXPORT EdgeModifiableForwarding<Holder, kReads>::~EdgeModifiableForwarding() = default;

template <typename Holder, EdgeModifiableReads kReads>
void EdgeModifiableForwarding<Holder, kReads>::setLeftEdgeModificationLength(
    std::string const& group, SafeRational length) {
  // The changing members take no lock of their own, so the caller has to keep other threads out
  // for the duration of the change.
  edgeModifications_->setLeftEdgeModificationLength(group, length);
  holder().reportChange();
}

template <typename Holder, EdgeModifiableReads kReads>
void EdgeModifiableForwarding<Holder, kReads>::setRightEdgeModificationLength(
    std::string const& group, SafeRational length) {
  edgeModifications_->setRightEdgeModificationLength(group, length);
  holder().reportChange();
}

template <typename Holder, EdgeModifiableReads kReads>
SafeRational EdgeModifiableForwarding<Holder, kReads>::leftEdgeModificationLength(
    std::string const& group) const {
  // The flag is a template argument, so the choice is settled for each instantiation at compile
  // time. The object is named so that it lasts until the function returns; an unnamed temporary
  // would be gone before the read below.
  detail::ReadLockIf<kReads.lengths> const lock(holder());
  return edgeModifications_->leftEdgeModificationLength(group);
}

template <typename Holder, EdgeModifiableReads kReads>
SafeRational EdgeModifiableForwarding<Holder, kReads>::rightEdgeModificationLength(
    std::string const& group) const {
  detail::ReadLockIf<kReads.lengths> const lock(holder());
  return edgeModifications_->rightEdgeModificationLength(group);
}

template <typename Holder, EdgeModifiableReads kReads>
std::vector<EdgeModification> EdgeModifiableForwarding<Holder, kReads>::leftEdgeModifications(
    std::string const& group) const {
  // Still in scope while the list is copied into the result, so the copy is complete before it
  // ends.
  detail::ReadLockIf<kReads.lists> const lock(holder());
  return edgeModifications_->leftEdgeModifications(group);
}

template <typename Holder, EdgeModifiableReads kReads>
std::vector<EdgeModification> EdgeModifiableForwarding<Holder, kReads>::rightEdgeModifications(
    std::string const& group) const {
  detail::ReadLockIf<kReads.lists> const lock(holder());
  return edgeModifications_->rightEdgeModifications(group);
}

template <typename Holder, EdgeModifiableReads kReads>
std::span<EdgeModification const>
EdgeModifiableForwarding<Holder, kReads>::storedLeftEdgeModifications(
    std::string const& group) const {
  // No lock is set up here: it would end on return, while the span goes on viewing the stored
  // list. The caller must keep the list unchanged for as long as it uses the span.
  return edgeModifications_->storedLeftEdgeModifications(group);
}

template <typename Holder, EdgeModifiableReads kReads>
std::span<EdgeModification const>
EdgeModifiableForwarding<Holder, kReads>::storedRightEdgeModifications(
    std::string const& group) const {
  return edgeModifications_->storedRightEdgeModifications(group);
}

template <typename Holder, EdgeModifiableReads kReads>
void EdgeModifiableForwarding<Holder, kReads>::addLeftEdgeModification(
    std::string const& group, EdgeModification const& modification) {
  // Throws for a null parameter or one that already has a modification in this group and edge; the
  // report below is then skipped.
  edgeModifications_->addLeftEdgeModification(group, modification);
  holder().reportChange();
}

template <typename Holder, EdgeModifiableReads kReads>
void EdgeModifiableForwarding<Holder, kReads>::addRightEdgeModification(
    std::string const& group, EdgeModification const& modification) {
  edgeModifications_->addRightEdgeModification(group, modification);
  holder().reportChange();
}

template <typename Holder, EdgeModifiableReads kReads>
EdgeModification EdgeModifiableForwarding<Holder, kReads>::removeLeftEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  // Kept in a local so that the change can be reported after the removal and before the
  // modification is returned. If the parameter has no modification here, the store throws and
  // nothing is reported.
  EdgeModification removed =
      edgeModifications_->removeLeftEdgeModification(group, std::move(parameter));
  holder().reportChange();
  return removed;
}

template <typename Holder, EdgeModifiableReads kReads>
EdgeModification EdgeModifiableForwarding<Holder, kReads>::removeRightEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  EdgeModification removed =
      edgeModifications_->removeRightEdgeModification(group, std::move(parameter));
  holder().reportChange();
  return removed;
}

template <typename Holder, EdgeModifiableReads kReads>
void EdgeModifiableForwarding<Holder, kReads>::restoreLeftEdgeModification(
    std::string const& group, EdgeModification modification, std::size_t index) {
  // An index past the end of the list throws in the store, and no change is reported.
  edgeModifications_->restoreLeftEdgeModification(group, std::move(modification), index);
  holder().reportChange();
}

template <typename Holder, EdgeModifiableReads kReads>
void EdgeModifiableForwarding<Holder, kReads>::restoreRightEdgeModification(
    std::string const& group, EdgeModification modification, std::size_t index) {
  edgeModifications_->restoreRightEdgeModification(group, std::move(modification), index);
  holder().reportChange();
}

template <typename Holder, EdgeModifiableReads kReads>
std::shared_ptr<std::vector<std::string>>
EdgeModifiableForwarding<Holder, kReads>::edgeModGroupNames() const {
  // Covers the walk over both edges' groups, which builds a new vector for the caller.
  detail::ReadLockIf<kReads.groupNames> const lock(holder());
  return edgeModifications_->edgeModGroupNames();
}

}  // namespace Orvanta
