#include "orvanta/commands/detail/MediaAtCut.h"

#include <limits>

#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta::detail {

Pair<std::shared_ptr<Media const>> mediaAtCut(Track const& track, OrvTime t) {
  Pair<std::shared_ptr<Media const>> at = track.mediaAtTime(t);
  bool const passesOver = at.first == nullptr && at.second != nullptr &&
                          at.second->trackRange().duration <= 0 &&
                          t < std::numeric_limits<OrvTime>::max();
  if (!passesOver) {
    return at;
  }
  // The media that collides with the one time unit at `t` holds `t`; one that starts before
  // `t` holds it strictly inside.
  std::shared_ptr<Track::MediaList const> const holding =
      track.mediasIntersectingRange(Range<OrvTime>(t, 1), std::shared_ptr<Media const>());
  if (!holding->empty() && holding->front()->trackRange().start < t) {
    return Pair<std::shared_ptr<Media const>>(holding->front(), holding->front());
  }
  return at;
}

}  // namespace Orvanta::detail
