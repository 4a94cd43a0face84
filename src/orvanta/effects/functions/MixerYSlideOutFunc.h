#pragma once

#include <string>

#include "orvanta/effects/functions/MixerYSlideInFunc.h"
#include "orvanta/effects/functions/ReversedEdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ORVANTA_EXPORT MixerYSlideOutFunc;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT ReversedEdgeModFunc<MixerYSlideOutFunc, MixerYSlideInFunc>;

// Slides a visual media out beyond the upper edge of the composition frame over a right edge:
// the slide-in of the same angle it owns, run backwards (`ReversedEdgeModFunc`). With an angle
// of 0 that is (1 − p) × v, a fade out.
//
// The context it is handed goes to its slide-in. Written as
// "<MixerYSlideOut id=\"n\"  angle=\"a\" />" with its slide-in's angle. Locks and fails as
// `MixerYSlideInFunc`.
class ORVANTA_EXPORT MixerYSlideOutFunc
    : public ReversedEdgeModFunc<MixerYSlideOutFunc, MixerYSlideInFunc> {
 public:
  // Angle 0.
  MixerYSlideOutFunc();
  explicit MixerYSlideOutFunc(double angle);

  // "MixerYSlideOut".
  std::string ident() const override;
};

}  // namespace Orvanta
