#pragma once

#include <string>

#include "orvanta/effects/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Fades a right edge out to a fixed value: value + (1 − progress) × (v − value), the parameter's
// own value v at the start of the edge and the fixed value at its end.
// Written as "<FadeToValueFunc id=\"n\"  value=\"v\" />", the value in the stream's own double
// format (six significant digits unless the host set the stream otherwise).
class ORVANTA_EXPORT FadeToValueFunc : public EdgeModFunc {
 public:
  explicit FadeToValueFunc(double value);

  [[nodiscard]] FadeToValueFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  std::string ident() const override;

 protected:
  void xmlAttributes(XMLOptions& options) const override;

 private:
  double value_;
};

}  // namespace Orvanta
