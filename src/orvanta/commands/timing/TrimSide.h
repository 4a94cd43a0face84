#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// The end of a media a trim moves: its start or its end. The trim commands of the two ends
// (`TrimStartCmd` and `TrimEndCmd`, `StretchTrimStartCmd` and `StretchTrimEndCmd`) are
// instances of one template each, taking it as their argument.
enum class ORVANTA_EXPORT TrimSide { kStart, kEnd };

}  // namespace Orvanta
