/*
 * Holds the state a media keeps for itself: its parent track, its time converter parent, its
 * metadata and its extra data providers. The const getters of the two parents and the global time
 * conversion run under the project's read lock, while the setters and the non-const `parentTrack`
 * take none. Metadata and extra data are made by separate generate calls, and their pointer
 * getters only look up what is there.
 */
#pragma once

#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/detail/PolicyFlags.h"
#include "orvanta/media/components/MediaOwnState.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/detail/ReadLockIf.h"

namespace Orvanta {

template <typename Holder, MediaOwnStateRules kRules>
ORVANTA_EXPORT MediaOwnState<Holder, kRules>::MediaOwnState() = default;

// Metadata and extra data are cloned, so the copy can change its own. `parentTrack_` is left out
// of the list, so the copy does not belong to the track of `other`.
template <typename Holder, MediaOwnStateRules kRules>
ORVANTA_EXPORT MediaOwnState<Holder, kRules>::MediaOwnState(MediaOwnState const& other)
    : Media(other),
      metaData_(cloneMetaData(other.currentMetaData())),
      extraData_(cloneExtraDataProviders(other.extraData_.get())) {}

template <typename Holder, MediaOwnStateRules kRules>
ORVANTA_EXPORT MediaOwnState<Holder, kRules>::~MediaOwnState() = default;

template <typename Holder, MediaOwnStateRules kRules>
void MediaOwnState<Holder, kRules>::setParentTrack(std::weak_ptr<Track> track) {
  parentTrack_ = std::move(track);
  // The report comes after the assignment, so whoever reacts to it already reads the new track.
  if constexpr (detail::holds(kRules, MediaOwnStateRules::kReportsTrack)) {
    holder().reportChange();
  }
}

template <typename Holder, MediaOwnStateRules kRules>
std::weak_ptr<Track const> MediaOwnState<Holder, kRules>::parentTrack() const {
  // The lock outlives the copying of the weak pointer into the result, so a writer holding the
  // project's lock cannot change it halfway.
  ProjectReadLock lock(projectMutex());
  return parentTrack_;
}

template <typename Holder, MediaOwnStateRules kRules>
std::weak_ptr<Track> MediaOwnState<Holder, kRules>::parentTrack() {
  return parentTrack_;
}

template <typename Holder, MediaOwnStateRules kRules>
EffectTimeConverter* MediaOwnState<Holder, kRules>::timeConverterParent() const {
  ProjectReadLock lock(projectMutex());
  return timeConverterParent_;
}

template <typename Holder, MediaOwnStateRules kRules>
void MediaOwnState<Holder, kRules>::setTimeConverterParent(EffectTimeConverter* parent) {
  // Only the plain pointer is kept, which does not keep the parent alive.
  timeConverterParent_ = parent;
}

template <typename Holder, MediaOwnStateRules kRules>
SafeRational MediaOwnState<Holder, kRules>::fromGlobalToParametricTime(SafeRational time) const {
  // Held over the whole recursive conversion, not just its first step.
  ProjectReadLock lock(projectMutex());
  return EffectTimeConverter::recursiveFromGlobalToParametricTime(this, time);
}

template <typename Holder, MediaOwnStateRules kRules>
SafeRational MediaOwnState<Holder, kRules>::clippingFromGlobalToParametricTime(
    SafeRational time) const {
  // Unlike the conversion above, this one locks only if the rules ask for it.
  detail::ReadLockIf<detail::holds(kRules, MediaOwnStateRules::kLockedClipping)> const lock(*this);
  return EffectTimeConverter::clippingRecursiveFromGlobalToParametricTime(this, time);
}

template <typename Holder, MediaOwnStateRules kRules>
void MediaOwnState<Holder, kRules>::generateMetaDataMap() const {
  metaData_.make();
}

template <typename Holder, MediaOwnStateRules kRules>
SubProject::MetaDataMap* MediaOwnState<Holder, kRules>::metaDataPtr() const {
  return metaData_.get();
}

template <typename Holder, MediaOwnStateRules kRules>
void MediaOwnState<Holder, kRules>::generateExtraDataProvidersList() {
  // A repeated call keeps the existing list, so its providers and the pointers given out by
  // `extraDataPtr` remain valid.
  if (extraData_ == nullptr) {
    extraData_ = std::make_unique<ExtraDataProviderList>();
  }
}

template <typename Holder, MediaOwnStateRules kRules>
SubProject::ExtraDataProviderList* MediaOwnState<Holder, kRules>::extraDataPtr() const {
  // Null when no list has been made; reading does not create one.
  return extraData_.get();
}

}  // namespace Orvanta
