#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Which reads of an `Effectable` holder take its project's read lock: a set of the flags below,
// named by one of the sets after them. The non-const `effectAtIndex` and the changes never do: they
// are for code that holds the project's write lock.
enum class ORVANTA_EXPORT EffectableReads : unsigned {
  // The const `effectAtIndex`.
  kEffectAtIndex = 1U << 0U,
  // `numEffects`.
  kNumEffects = 1U << 1U,
  // `allEffects`.
  kAllEffects = 1U << 2U,

  // Every read under the read lock (a media, a mixer).
  kAll = kEffectAtIndex | kNumEffects | kAllEffects,
  // The count and the list under the read lock, not the const `effectAtIndex` (a track).
  kCountAndList = kNumEffects | kAllEffects,
};

}  // namespace Orvanta
