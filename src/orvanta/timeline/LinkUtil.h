#pragma once

#include <map>
#include <memory>
#include <set>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"

namespace Orvanta {

class Media;
class Track;

// Set operations over linked media and the tracks that hold them, with which commands and
// copies find what a linked edit touches. Sets of shared pointers are ordered by address; "in
// set order" below is their iteration order. No lock of their own: the track and link queries
// they call take the project's read lock.
class ORVANTA_EXPORT LinkUtil {
 public:
  using MediaSet = std::set<std::shared_ptr<Media const>>;
  using TrackSet = std::set<std::shared_ptr<Track const>>;
  // Source media to their copies.
  using CopyMap = std::map<std::shared_ptr<Media const>, std::shared_ptr<Media>>;

  LinkUtil() = delete;

  // Puts into `out` each track of `tracks` and the track of every live media linked to a media
  // of it that collides with `range` (a linked media on no track adds nothing): the tracks a
  // linked edit over `range` reaches. Tracks already in `out` are kept.
  static void tracksAffectedByRangeWithLinks(Range<OrvTime> const& range, TrackSet const& tracks,
                                             TrackSet* out);

  // Puts into `out` each track of `tracks`, in set order, unless a track already in `out` is
  // linked with it at `time`: with (t1, t2) and (u1, u2) the two tracks' `mediaAtTime(time)`,
  // when t1 is linked with u1 or t2 with u2. So `out` keeps one track of each group of tracks
  // whose media are linked at that time.
  static void minimumSetOfLinkedTracks(OrvTime time, TrackSet const& tracks, TrackSet* out);

  // One media of each link group among `medias`: each media in set order that no media put in
  // `out` before is linked to goes into `out`. Media already in `out` are kept.
  static void minimumSetOfLinkedMedia(MediaSet const& medias, MediaSet* out);

  // Links the copies as their sources are linked: for each source in map order and each live
  // media L it is linked to, when L was copied too and the two copies are not linked yet, the
  // source's copy joins the link group of L's copy. Links to media outside the map are not
  // carried over.
  static void copyLinks(CopyMap const& copies);
};

}  // namespace Orvanta
