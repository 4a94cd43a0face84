#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class TrackDispatcher;
class ConstTrackDispatcher;
class XMLOptions;

// What every concrete track kind answers the same way, written once: its maker, its two
// `receiveDispatcher`s (each hands the dispatcher a shared pointer to the track as a `Kind`), its
// element name and the copy its `clone` returns, made under the project's read lock.
//
// `Kind` derives from it over `Base` (`Track` or `AbstractVisualTrack`), has a public
// constructor from the project's mutex and befriends this class (for its protected copy and for
// `kXmlName`, the name of its element):
//
//   class GenericTrack : public TrackKind<GenericTrack, Track>
//
// The kind's header declares its specialisation `extern`; TrackKind.cpp instantiates it.
template <typename Kind, typename Base>
class ORVANTA_EXPORT TrackKind : public Base {
 public:
  // An empty track of this kind bound to `projectMutex`, owned by a new shared pointer.
  static std::shared_ptr<Kind> create(std::weak_ptr<ThreadSafe const> projectMutex);

  // Calls the dispatcher's operation for this kind with a shared pointer to this track.
  void receiveDispatcher(TrackDispatcher* dispatcher) override;
  void receiveDispatcher(ConstTrackDispatcher* dispatcher) const override;

  // The kind's `kXmlName`.
  void xmlName(XMLOptions& options) const override;

 protected:
  explicit TrackKind(std::weak_ptr<ThreadSafe const> projectMutex);
  TrackKind(TrackKind const& other);
  ~TrackKind() override;

  // A copy of this track (see `Track::clone`), made under the project's read lock; the kind's
  // `clone` returns it.
  [[nodiscard]] Kind* lockedCopy() const;
};

}  // namespace Orvanta
