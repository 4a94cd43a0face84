#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Which reads of an `EdgeModifiable` holder take its project's read lock: one of the named sets
// first (so that a diagnostic names the set), made of the flags after them. Changes never do:
// they run under the project's write lock, held by the command.
enum class ORVANTA_EXPORT EdgeModifiableReads : unsigned {
  // No read locks (an effect).
  kNone = 0U,
  // Lengths and lists under the read lock, group names without (a media, a group).
  kLengthsAndLists = (1U << 0U) | (1U << 1U),

  // `leftEdgeModificationLength`, `rightEdgeModificationLength`.
  kLengths = 1U << 0U,
  // `leftEdgeModifications`, `rightEdgeModifications`.
  kLists = 1U << 1U,
  // `edgeModGroupNames`.
  kGroupNames = 1U << 2U,
};

}  // namespace Orvanta
