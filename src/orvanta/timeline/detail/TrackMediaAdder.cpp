/*
 * Checks a media's kind against a track's admissions before placing it. `add` reads the kind from
 * the object, the dispatcher operations take it from their type, and both end in `admit`, which
 * throws or hands the media to the track.
 */
#include "orvanta/timeline/detail/TrackMediaAdder.h"

#include <optional>
#include <utility>

#include "orvanta/foundation/TypeException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/detail/MediaKindOf.h"
#include "orvanta/media/core/detail/MediaKindTable.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta::detail {

TrackMediaAdder::TrackMediaAdder(Track& track, std::shared_ptr<Media> media, OrvTime startTime,
                                 MediaAdmission const& admission)
    : track_(track), media_(std::move(media)), startTime_(startTime), admission_(admission) {}

TrackMediaAdder::~TrackMediaAdder() = default;

void TrackMediaAdder::add() {
  std::optional<MediaKind> const kind = mediaKindOf(*media_);
  if (!kind) {
    throw TypeException(admission_.undispatched);
  }
  admit(*kind);
}

void TrackMediaAdder::admit(MediaKind kind) {
  // `column` is a pointer to member, so the same row lookup serves whichever track kind supplied
  // it.
  Admission const& admission = mediaKindRow(kind).*admission_.column;
  if (!admission.admits()) {
    throw TypeException(admission.refusal());
  }
  track_.addMediaSansTypeCheck(media_, startTime_);
}

}  // namespace Orvanta::detail
