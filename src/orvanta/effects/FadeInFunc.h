#pragma once

#include <string>

#include "orvanta/effects/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Fades a left edge in: progress × value, 0 at the start of the edge and the parameter's own
// value at its end.
// Written as "<FadeInFunc id=\"n\"  />".
class ORVANTA_EXPORT FadeInFunc : public EdgeModFunc {
 public:
  [[nodiscard]] FadeInFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  std::string ident() const override;
};

}  // namespace Orvanta
