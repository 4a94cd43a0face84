#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// One of the two edges of a group of edge modifications: the left (where the group starts) or
// the right (where it ends). The operations of `EdgeModifiable` and the commands that edit one
// edge take it as a parameter.
enum class ORVANTA_EXPORT Edge { kLeft, kRight };

}  // namespace Orvanta
