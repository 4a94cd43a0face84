#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/core/MediaState.h"

namespace Orvanta {

// The snapshot of a group: its timing plus its trim-start amount, its media range in doubles and
// its scalar as they were when the snapshot was taken. The group reads it back itself.
class ORVANTA_EXPORT GroupMediaState : public MediaState {
 public:
  // `MediaState(media)`, the amount, then the media's `mediaRange()` and `scalar()`.
  GroupMediaState(Media const* media, RationalTime trimStartAmount);
  ~GroupMediaState() override;

  RationalTime const& trimStartAmount() const { return trimStartAmount_; }
  Range<double> const& doubleMediaRange() const { return doubleMediaRange_; }
  double doubleScalar() const { return doubleScalar_; }

 private:
  RationalTime trimStartAmount_;
  Range<double> doubleMediaRange_;
  double doubleScalar_;
};

}  // namespace Orvanta
