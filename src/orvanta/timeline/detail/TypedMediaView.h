#pragma once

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

// A track's media seen as media of type T, keyed by start time as the track's own map is: the
// typed view behind the typed iterators of the visual and audio kinds of track. A media of the map
// that is no T stands in the view as an empty pointer.
//
// The view is brought in line with the track's map each time it is read, because the map may
// also be changed directly (`Track::mediaMap`): a start the view lacks is added, an entry that
// names another media than the map now holds at its start is replaced, and a start the map no
// longer holds is removed. So the view never names a media the track does not hold; a media
// taken off the track stays alive until the next read. A read that finds nothing to change
// writes nothing.
//
// Locking: the view's own mutex guards each reconciling, which calls nothing that locks. The
// caller holds the project's lock from before the read until it is done with the view: a
// reader the read lock (the map cannot change meanwhile, so another reader's reconciling writes
// nothing while it walks the view), the writer the write lock. So the project's lock is taken
// before the view's mutex, never after.
template <typename T>
class TypedMediaView {
 public:
  using MediaMap = Track::MediaMap;
  using Map = std::map<OrvTime, std::shared_ptr<T>>;

  TypedMediaView() = default;
  // A copy starts empty: the copy views another track's map.
  TypedMediaView(TypedMediaView const& other);
  TypedMediaView& operator=(TypedMediaView const&) = delete;
  ~TypedMediaView();

  // The view of `medias`, reconciled first.
  Map const& view(MediaMap const& medias) const;
  Map& view(MediaMap const& medias);

 private:
  void reconcile(MediaMap const& medias) const;

  mutable std::mutex mutex_;
  mutable Map map_;
};

extern template class TypedMediaView<AudioMedia>;
extern template class TypedMediaView<VisualMedia>;

}  // namespace Orvanta::detail
