#pragma once

#include <string>

#include "orvanta/effects/functions/MixerXSlideInFunc.h"
#include "orvanta/effects/functions/ReversedEdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ORVANTA_EXPORT MixerXSlideOutFunc;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT ReversedEdgeModFunc<MixerXSlideOutFunc, MixerXSlideInFunc>;

// Slides a visual media out beyond the left edge of the composition frame over a right edge:
// the slide-in it owns, run backwards (`ReversedEdgeModFunc`). At p = 0 the result is v; at
// p = 1 the media stands where the slide-in starts it.
//
// The context it is handed goes to its slide-in. Written as
// "<MixerXSlideOut id=\"n\"  angle=\"0\" />". Locks and fails as `MixerXSlideInFunc`.
class ORVANTA_EXPORT MixerXSlideOutFunc
    : public ReversedEdgeModFunc<MixerXSlideOutFunc, MixerXSlideInFunc> {
 public:
  // "MixerXSlideOut".
  std::string ident() const override;
};

}  // namespace Orvanta
