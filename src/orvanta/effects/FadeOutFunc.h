#pragma once

#include <string>

#include "orvanta/effects/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Fades a right edge out: (1 − progress) × value, the parameter's own value at the start of the
// edge and 0 at its end.
// Written as "<FadeOutFunc id=\"n\"  />".
class ORVANTA_EXPORT FadeOutFunc : public EdgeModFunc {
 public:
  [[nodiscard]] FadeOutFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  std::string ident() const override;
};

}  // namespace Orvanta
