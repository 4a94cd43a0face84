#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class ConstTrackDispatcher;
class Media;
class TrackDispatcher;
class XMLOptions;

// What every concrete track kind answers the same way, written once: its maker and constructor,
// its two `receiveDispatcher`s (each hands the dispatcher a shared pointer to the track as a
// `Kind`), its admission of media, its element name and the copy its `clone` returns, made under
// the project's read lock.
//
// `Kind` derives from it over `Base` (`Track` or `AbstractVisualTrack`), takes its constructor
// (`using TrackKind::TrackKind`) or has a public one from the project's mutex, and befriends this
// class (for its protected copy and for `kXmlName`, the name of its element):
//
//   class GenericTrack : public TrackKind<GenericTrack, Track>
//
// The kind's header declares its specialisation `extern`; TrackKind.cpp instantiates it.
template <typename Kind, typename Base>
class ORVANTA_EXPORT TrackKind : public Base {
 public:
  // An empty track of this kind bound to `projectMutex`, owned by a new shared pointer.
  static std::shared_ptr<Kind> create(std::weak_ptr<ThreadSafe const> projectMutex);

  // An empty track of this kind bound to `projectMutex`. Own it by a shared pointer before adding
  // media or dispatching.
  explicit TrackKind(std::weak_ptr<ThreadSafe const> projectMutex);

  // Calls the dispatcher's operation for this kind with a shared pointer to this track.
  void receiveDispatcher(TrackDispatcher* dispatcher) override;
  void receiveDispatcher(ConstTrackDispatcher* dispatcher) const override;

  // Places `media` (not null) at `startTime` when the kind takes it: a kind with a `MediaAdder`
  // admits the media kinds of its column of the media kinds table and refuses the others with
  // `TypeException` before any change; a kind without one (the generic track) takes every kind.
  // Then throws what `addMediaSansTypeCheck` throws.
  void addMedia(std::shared_ptr<Media> media, OrvTime startTime) override;

  // The kind's `kXmlName`.
  void xmlName(XMLOptions& options) const override;

 protected:
  TrackKind(TrackKind const& other);
  ~TrackKind() override;

  // A copy of this track (see `Track::clone`), made under the project's read lock; the kind's
  // `clone` returns it.
  [[nodiscard]] Kind* lockedCopy() const;
};

}  // namespace Orvanta
