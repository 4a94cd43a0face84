/*
 * Forwards a media's link operations to a `LinkCollection` of its own. Edits change the collection
 * first and then go through `reported`, so an edit that throws is not reported. `kRules` settles
 * at compile time which edits report and which const queries ask `ReadLockIf` for the read lock;
 * the edits and the non-const iterators take no lock here.
 */
#pragma once

#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/detail/PolicyFlags.h"
#include "orvanta/media/components/LinkForwarding.h"
#include "orvanta/model/detail/ReadLockIf.h"

namespace Orvanta {

template <typename Holder, LinkRules kRules>
ORVANTA_EXPORT LinkForwarding<Holder, kRules>::LinkForwarding()
    : links_(std::make_unique<LinkCollection>()) {}

// The collection of `other` is not read: a copy gets a new one, and its links have to be made
// separately.
template <typename Holder, LinkRules kRules>
ORVANTA_EXPORT LinkForwarding<Holder, kRules>::LinkForwarding(LinkForwarding const& other)
    : Media(other), links_(std::make_unique<LinkCollection>()) {}

template <typename Holder, LinkRules kRules>
ORVANTA_EXPORT LinkForwarding<Holder, kRules>::~LinkForwarding() = default;

template <typename Holder, LinkRules kRules>
void LinkForwarding<Holder, kRules>::linksXML(XMLOptions& options, int indentation) const {
  // With no links `toXML` is not called, so the output has no trace of the collection.
  if (links_->size() != 0) {
    links_->toXML(options, indentation);
  }
}

template <typename Holder, LinkRules kRules>
template <bool kReport>
void LinkForwarding<Holder, kRules>::reported() const {
  // When `kReport` is false the call is discarded at instantiation, so a `Holder` whose rules
  // report nothing needs no `reportChange`.
  if constexpr (kReport) {
    holder().reportChange();
  }
}

template <typename Holder, LinkRules kRules>
void LinkForwarding<Holder, kRules>::joinLinkGroup(std::shared_ptr<Media> const& other) {
  // Joining hands over an owning pointer where the other edits pass plain `this`, so the media
  // must already be held by a shared pointer; a call from a constructor would fail.
  links_->joinLinkGroup(shared_from_this(), other);
  reported<detail::holds(kRules, LinkRules::kReportsJoin)>();
}

template <typename Holder, LinkRules kRules>
void LinkForwarding<Holder, kRules>::addLink(std::shared_ptr<Media const> const& other) {
  links_->addLink(this, other);
  reported<detail::holds(kRules, LinkRules::kReportsLinks)>();
}

template <typename Holder, LinkRules kRules>
void LinkForwarding<Holder, kRules>::removeLink(std::shared_ptr<Media const> const& other) {
  links_->removeLink(this, other);
  reported<detail::holds(kRules, LinkRules::kReportsLinks)>();
}

template <typename Holder, LinkRules kRules>
void LinkForwarding<Holder, kRules>::restoreLink(std::shared_ptr<Media const> const& other,
                                                 std::size_t index) {
  links_->restoreLink(this, other, index);
  // Restoring follows the same rule as adding and removing, so a removal and its reversal are
  // either both reported or both silent.
  reported<detail::holds(kRules, LinkRules::kReportsLinks)>();
}

template <typename Holder, LinkRules kRules>
bool LinkForwarding<Holder, kRules>::isLinked(std::shared_ptr<Media const> const& other) const {
  detail::ReadLockIf<detail::holds(kRules, LinkRules::kLockedIsLinked)> const lock(*this);
  return links_->isLinked(other);
}

template <typename Holder, LinkRules kRules>
Media::LinkIterator LinkForwarding<Holder, kRules>::linkBegin() {
  return links_->begin();
}

template <typename Holder, LinkRules kRules>
Media::ConstLinkIterator LinkForwarding<Holder, kRules>::linkBegin() const {
  detail::ReadLockIf<detail::holds(kRules, LinkRules::kLockedIterators)> const lock(*this);
  // Constness does not pass through the owning pointer, so `std::as_const` is needed to reach the
  // const overload. The lock taken above ends with this call, while the iterator lives on.
  return std::as_const(*links_).begin(projectMutex());
}

template <typename Holder, LinkRules kRules>
Media::LinkIterator LinkForwarding<Holder, kRules>::linkEnd() {
  return links_->end();
}

template <typename Holder, LinkRules kRules>
Media::ConstLinkIterator LinkForwarding<Holder, kRules>::linkEnd() const {
  detail::ReadLockIf<detail::holds(kRules, LinkRules::kLockedIterators)> const lock(*this);
  return std::as_const(*links_).end(projectMutex());
}

}  // namespace Orvanta
