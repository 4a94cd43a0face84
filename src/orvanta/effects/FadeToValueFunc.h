#pragma once

#include <string>

#include "orvanta/effects/FixedValueFadeFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Fades a right edge out to a fixed value: the parameter's own value v at the start of the edge
// and the fixed value at its end (its share is 1 − progress).
// Written as "<FadeToValueFunc id=\"n\"  value=\"v\" />".
class ORVANTA_EXPORT FadeToValueFunc : public FixedValueFadeFunc {
 public:
  using FixedValueFadeFunc::FixedValueFadeFunc;

  [[nodiscard]] FadeToValueFunc* clone() const override;
  std::string ident() const override;

 protected:
  double ownShare(double progress) const override;
};

}  // namespace Orvanta
