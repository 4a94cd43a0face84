#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/core/MediaState.h"

namespace Orvanta {

// The snapshot of a still: its timing plus its running sum of start trims in source time,
// which the still's exact editor puts back on restore.
class ORVANTA_EXPORT StaticMediaState : public MediaState {
 public:
  StaticMediaState(Media const* media, RationalTime trimStartSum);
  ~StaticMediaState() override;

  RationalTime const& trimStartSum() const { return trimStartSum_; }

 private:
  RationalTime trimStartSum_;
};

}  // namespace Orvanta
