#pragma once

#include <functional>
#include <string>

#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/effects/functions/ContextualEdgeModFunc.h"
#include "orvanta/effects/functions/ReversedEdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Slides a visual media in from beyond the upper edge of the composition frame over a left
// edge (y grows upwards); it acts on the media's vertical position v, measured from the
// frame's centre. With p the progress, Ht the frame's height and F the media's vertical extent
// at time 0:
//
//   offset = F/2 + Ht/2 − v,   result = (1 − p) × offset + v,
//
// so at p = 0 the media's centre stands half its extent above the frame, and at p = 1 the
// result is v. An angle of exactly 0 chooses, once and for all at construction, the plain
// product p × v instead (a fade in); any other angle, NaN included, the slide. The angle is
// used for nothing else than this choice and the XML.
//
// It reads the media and the frame named by the context it is handed (`setAuxInfo`); it
// starts with an empty one. Written as "<MixerYSlideIn id=\"n\"  angle=\"a\" />", the angle in
// the stream's own double format. `execute` of the slide takes the project's read lock while
// it reads the frame's height, and the media's reads lock as theirs do; the product reads
// nothing.
class ORVANTA_EXPORT MixerYSlideInFunc : public ContextualEdgeModFunc {
 public:
  // Angle 0: the product.
  MixerYSlideInFunc();
  explicit MixerYSlideInFunc(double angle);

  [[nodiscard]] MixerYSlideInFunc* clone() const override;
  // The slide throws `OrvantaException` when its context's media ("attempting to execute a
  // mixer slide without its visual media") or frame ("... without its timeline") is empty or
  // gone.
  double execute(SafeRational progress, double value) const override;
  // "MixerYSlideIn".
  std::string ident() const override;
  virtual double angle() const;

  // The context held; never null.
  AuxEdgeModInfo const& auxInfo() const { return *ContextualEdgeModFunc::auxInfo(); }

 protected:
  void xmlAttributes(XMLOptions& options) const override;

 private:
  // Writes the slide-out with these attributes.
  template <typename Kind, typename Forward>
  friend class ReversedEdgeModFunc;

  using SlideFunction =
      std::function<double(SafeRational progress, double value, AuxEdgeModInfo const*)>;

  double angle_;
  SlideFunction slideFunction_;
};

}  // namespace Orvanta
