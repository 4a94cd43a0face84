#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"

namespace Orvanta {

class Parametric;

// Keyframe questions about a parametric object as a whole. Static functions only.
class ORVANTA_EXPORT KeyframeUtil {
 public:
  KeyframeUtil() = delete;

  // The span of the object's keyframes: (0, 0) without parameters; otherwise the first listed
  // parameter's keyframe range, widened by the range of every later parameter that has more
  // than one keyframe (later parameters with one keyframe or none are skipped). Throws
  // `KeyFrameException` at time 0 when the first parameter has no keyframe.
  static Range<RationalTime> keyframeRange(Parametric const* parametric);
};

}  // namespace Orvanta
