/*
 * Defines the shared members of the track kinds and, at the end, instantiates them for four kinds.
 * A kind is reached through static types alone: its `dispatchTrack` overload, its `MediaAdder` and
 * its `kXmlName` are chosen at instantiation. That is why the headers of these kinds and of both
 * dispatchers are included here.
 */
#include "orvanta/timeline/TrackKind.h"

#include <utility>

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/ConstTrackDispatcher.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/TrackDispatcher.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta {

template <typename Kind, typename Base>
std::shared_ptr<Kind> TrackKind<Kind, Base>::create(std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::make_shared<Kind>(std::move(projectMutex));
}

template <typename Kind, typename Base>
TrackKind<Kind, Base>::TrackKind(std::weak_ptr<ThreadSafe const> projectMutex)
    : Base(std::move(projectMutex)) {}

template <typename Kind, typename Base>
TrackKind<Kind, Base>::TrackKind(TrackKind const& other) = default;

template <typename Kind, typename Base>
TrackKind<Kind, Base>::~TrackKind() = default;

template <typename Kind, typename Base>
void TrackKind<Kind, Base>::receiveDispatcher(TrackDispatcher* dispatcher) {
  // The pointer's static type selects the overload; sharing ownership requires that a shared
  // pointer already owns the track.
  dispatcher->dispatchTrack(std::static_pointer_cast<Kind>(this->shared_from_this()));
}

template <typename Kind, typename Base>
void TrackKind<Kind, Base>::receiveDispatcher(ConstTrackDispatcher* dispatcher) const {
  dispatcher->dispatchTrack(std::static_pointer_cast<Kind const>(this->shared_from_this()));
}

template <typename Kind, typename Base>
void TrackKind<Kind, Base>::addMedia(std::shared_ptr<Media> media, OrvTime startTime) {
  // Settled for each kind at instantiation; the branch not taken is discarded, so a kind without a
  // `MediaAdder` still compiles.
  if constexpr (requires { typename Kind::MediaAdder; }) {
    typename Kind::MediaAdder(static_cast<Kind&>(*this), std::move(media), startTime).add();
  } else {
    this->addMediaSansTypeCheck(std::move(media), startTime);
  }
}

template <typename Kind, typename Base>
void TrackKind<Kind, Base>::xmlName(XMLOptions& options) const {
  options.writeName(Kind::kXmlName);
}

template <typename Kind, typename Base>
Kind* TrackKind<Kind, Base>::lockedCopy() const {
  // Held until the copy constructor has finished. The caller owns the raw pointer returned.
  ProjectReadLock lock(this->projectMutex());
  return new Kind(static_cast<Kind const&>(*this));
}

// The definitions live in this source, so a new kind needs its own line here to link.
template class TrackKind<AudioTrack, detail::TypedTrack<AudioMedia>>;
template class TrackKind<GenericTrack, Track>;
template class TrackKind<ImageTrack, AbstractVisualTrack>;
template class TrackKind<VisualTrack, AbstractVisualTrack>;

}  // namespace Orvanta
