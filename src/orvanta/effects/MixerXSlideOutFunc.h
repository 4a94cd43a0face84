#pragma once

#include <string>

#include "orvanta/effects/EdgeModFunc.h"
#include "orvanta/effects/MixerXSlideInFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Slides a visual media out beyond the left edge of the composition frame over a right edge:
// the slide-in it owns, run backwards, `execute(1 − progress, v)` with 1 − progress exact. At
// p = 0 the result is v; at p = 1 the media stands where the slide-in starts it.
//
// The context it is handed goes to its slide-in. Written as
// "<MixerXSlideOut id=\"n\"  angle=\"0\" />". Locks and fails as `MixerXSlideInFunc`.
class ORVANTA_EXPORT MixerXSlideOutFunc : public EdgeModFunc {
 public:
  MixerXSlideOutFunc();
  // Owns a clone of the source's slide-in.
  MixerXSlideOutFunc(MixerXSlideOutFunc const& other);
  ~MixerXSlideOutFunc() override;

  [[nodiscard]] EdgeModFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  // "MixerXSlideOut".
  std::string ident() const override;
  void setAuxInfo(AuxEdgeModInfo const& info) override;

  MixerXSlideInFunc const& slideIn() const { return slideIn_; }

 protected:
  void xmlAttributes(XMLOptions& options) const override;

 private:
  MixerXSlideInFunc slideIn_;
};

}  // namespace Orvanta
