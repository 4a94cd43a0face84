#pragma once

#include <string>

#include "orvanta/effects/FixedValueFadeFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Fades a left edge in from a fixed value: the fixed value at the start of the edge and the
// parameter's own value v at its end (its share is the progress).
// Written as "<FadeFromValueFunc id=\"n\"  value=\"v\" />".
class ORVANTA_EXPORT FadeFromValueFunc : public FixedValueFadeFunc {
 public:
  using FixedValueFadeFunc::FixedValueFadeFunc;

  [[nodiscard]] FadeFromValueFunc* clone() const override;
  std::string ident() const override;

 protected:
  double ownShare(double progress) const override;
};

}  // namespace Orvanta
