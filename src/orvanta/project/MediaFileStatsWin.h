#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/project/MediaFileStats.h"

namespace Orvanta {

// The kind of record that `MediaFileStats::create` makes. It adds nothing to its base.
class ORVANTA_EXPORT MediaFileStatsWin final : public MediaFileStats {
 public:
  MediaFileStatsWin() = default;
};

}  // namespace Orvanta
