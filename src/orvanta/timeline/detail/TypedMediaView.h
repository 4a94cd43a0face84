#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

class AudioMedia;
class VisualMedia;

}  // namespace Orvanta

namespace Orvanta::detail {

// A track's media seen as media of type T, keyed by start time as the track's own store is: the
// typed view behind the typed iterators of the visual and audio kinds of track. A media of the
// track that is no T stands in the view as an empty pointer.
//
// The view is brought in line with the track's media when it is read after they changed (the
// track counts its changes, `Track::mediaChanges`), and at every read after it was handed out for
// writing, which may have changed it: a start the view lacks is added, an entry that names
// another media than the track now holds at its start is replaced, and a start the track no
// longer holds is removed. So the view never names a media the track does not hold; a media
// taken off the track stays alive until the next read. A read that finds nothing to change
// writes nothing.
//
// Locking: the view's own mutex guards each reconciling, which calls nothing that locks. The
// caller holds the project's lock from before the read until it is done with the view: a
// reader the read lock (the track cannot change meanwhile, so another reader's reconciling
// writes nothing while it walks the view), the writer the write lock. So the project's lock is
// taken before the view's mutex, never after.
template <typename T>
class TypedMediaView {
 public:
  using MediaMap = Track::MediaMap;
  using Map = std::map<OrvTime, std::shared_ptr<T>>;

  TypedMediaView() = default;
  // A copy starts empty: the copy views another track, which starts without media.
  TypedMediaView(TypedMediaView const& other);
  TypedMediaView& operator=(TypedMediaView const&) = delete;
  ~TypedMediaView();

  // The view of a track's media, `medias`, reconciled first when needed; `changes` is the
  // track's count of changes (`Track::mediaChanges`).
  Map const& view(MediaMap const& medias, std::uint64_t changes) const;
  // The same, for writing: the next read reconciles it again.
  Map& view(MediaMap const& medias, std::uint64_t changes);

 private:
  // Reconciles when needed; the caller holds `mutex_`.
  void reconcile(MediaMap const& medias, std::uint64_t changes) const;

  mutable std::mutex mutex_;
  mutable Map map_;
  // The track's count of changes when the view was last reconciled; whether the view was handed
  // out for writing since.
  mutable std::uint64_t seen_ = 0;
  mutable bool written_ = false;
};

extern template class TypedMediaView<AudioMedia>;
extern template class TypedMediaView<VisualMedia>;

}  // namespace Orvanta::detail
