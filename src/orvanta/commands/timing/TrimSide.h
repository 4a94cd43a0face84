#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// The end of a media a trim moves: its start or its end. The trim commands of the two ends,
// `TrimStartCmd` and `TrimEndCmd`, are the instances of `TrimCmd` for each.
enum class ORVANTA_EXPORT TrimSide { kStart, kEnd };

}  // namespace Orvanta
