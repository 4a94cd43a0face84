#pragma once

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"

namespace Orvanta {

class Media;

}  // namespace Orvanta

namespace Orvanta::detail {

// Told by a media each time its track range changes, whatever changed it: the track's own edits,
// a restored state, a group's or a unified media's recomputing of its range. The track that
// holds the media sets itself as the media's watcher, so that what it keeps about its media's
// ranges follows every change.
class TrackRangeWatcher {
 public:
  // `media`'s track range was `previous` and is now its stored one. Runs under the project's
  // write lock, between the change and the media's report of it; must not throw.
  virtual void trackRangeChanged(Media const& media, Range<OrvTime> const& previous) noexcept = 0;

 protected:
  TrackRangeWatcher() = default;
  TrackRangeWatcher(TrackRangeWatcher const&) = default;
  TrackRangeWatcher& operator=(TrackRangeWatcher const&) = default;
  ~TrackRangeWatcher() = default;
};

}  // namespace Orvanta::detail
