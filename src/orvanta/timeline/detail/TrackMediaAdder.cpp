#include "orvanta/timeline/detail/TrackMediaAdder.h"

#include <utility>

#include "orvanta/foundation/TypeException.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/detail/MediaKindTable.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta::detail {

TrackMediaAdder::TrackMediaAdder(Track& track, std::shared_ptr<Media> media, OrvTime startTime,
                                 MediaAdmission const& admission)
    : track_(track), media_(std::move(media)), startTime_(startTime), admission_(admission) {}

TrackMediaAdder::~TrackMediaAdder() = default;

void TrackMediaAdder::add() {
  media_->receiveDispatcher(static_cast<MediaDispatcher*>(this));
  if (!dispatched_) {
    throw TypeException(admission_.undispatched);
  }
}

#define ORVANTA_DEFINE_ADMIT_MEDIA_KIND(Kind)                            \
  void TrackMediaAdder::dispatchMedia(std::shared_ptr<Kind> /*media*/) { \
    admit(MediaKind::Kind);                                              \
  }
ORVANTA_MEDIA_KINDS(ORVANTA_DEFINE_ADMIT_MEDIA_KIND)
#undef ORVANTA_DEFINE_ADMIT_MEDIA_KIND

void TrackMediaAdder::admit(MediaKind kind) {
  dispatched_ = true;
  Admission const& admission = mediaKindRow(kind).*admission_.column;
  if (!admission.admits()) {
    throw TypeException(admission.refusal());
  }
  track_.addMediaSansTypeCheck(media_, startTime_);
}

}  // namespace Orvanta::detail
