#pragma once

#include <string>

#include "orvanta/effects/EdgeModFunc.h"
#include "orvanta/effects/MixerYSlideInFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Slides a visual media out beyond the upper edge of the composition frame over a right edge:
// the slide-in of the same angle it owns, run backwards, `execute(1 − progress, v)` with
// 1 − progress exact. With an angle of 0 that is (1 − p) × v, a fade out.
//
// The context it is handed goes to its slide-in. Written as
// "<MixerYSlideOut id=\"n\"  angle=\"a\" />" with its slide-in's angle. Locks and fails as
// `MixerYSlideInFunc`.
class ORVANTA_EXPORT MixerYSlideOutFunc : public EdgeModFunc {
 public:
  // Angle 0.
  MixerYSlideOutFunc();
  explicit MixerYSlideOutFunc(double angle);
  // Owns a clone of the source's slide-in.
  MixerYSlideOutFunc(MixerYSlideOutFunc const& other);
  ~MixerYSlideOutFunc() override;

  [[nodiscard]] EdgeModFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  // "MixerYSlideOut".
  std::string ident() const override;
  void setAuxInfo(AuxEdgeModInfo const& info) override;

  MixerYSlideInFunc const& slideIn() const { return slideIn_; }

 protected:
  void xmlAttributes(XMLOptions& options) const override;

 private:
  MixerYSlideInFunc slideIn_;
};

}  // namespace Orvanta
