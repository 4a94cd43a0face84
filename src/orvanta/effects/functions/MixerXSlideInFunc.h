#pragma once

#include <string>

#include "orvanta/effects/functions/ContextualEdgeModFunc.h"
#include "orvanta/effects/functions/ReversedEdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Slides a visual media in from beyond the left edge of the composition frame over a left
// edge; it acts on the media's horizontal position v, measured from the frame's centre. With
// p the progress, Wt the frame's width, F the media's horizontal extent at time 0 and c its
// high-x geometry crop and sx its x scale, both read at the time equal to the progress:
//
//   offset = −Wt/2 − F/2 − v + sx × c / 2,   result = (1 − p) × offset + v,
//
// so at p = 0 the media's centre stands half its extent left of the frame, shifted by half
// the scaled crop, and at p = 1 the result is v.
//
// It reads the media and the frame named by the context it is handed (`setAuxInfo`); until
// then it holds none (`auxInfo` is null). Written as "<MixerXSlideIn id=\"n\"  angle=\"0\" />".
// `execute` takes the project's read lock while it reads the frame's width, and the media's reads
// lock as theirs do.
class ORVANTA_EXPORT MixerXSlideInFunc : public ContextualEdgeModFunc {
 public:
  [[nodiscard]] MixerXSlideInFunc* clone() const override;
  // Throws `OrvantaException` without a context ("attempting to execute a mixer slide without
  // its auxiliary info"), or when its media ("... without its visual media") or its frame
  // ("... without its timeline") is empty or gone.
  double execute(SafeRational progress, double value) const override;
  // "MixerXSlideIn".
  std::string ident() const override;

 protected:
  void xmlAttributes(XMLOptions& options) const override;

 private:
  // Writes the slide-out with these attributes.
  template <typename Kind, typename Forward>
  friend class ReversedEdgeModFunc;
};

}  // namespace Orvanta
