#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Which reads of a media's markers take its project's read lock. The non-const accessors and
// the ident never do.
enum class ORVANTA_EXPORT MediaMarkerReads : unsigned {
  // No read locks (the audio and visual media).
  kNone = 0U,
  // The const `toc` and `quiz` under the read lock (a mixer effect).
  kTocAndQuiz = 1U << 0U,
};

}  // namespace Orvanta
