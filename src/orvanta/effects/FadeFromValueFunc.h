#pragma once

#include <string>

#include "orvanta/effects/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Fades a left edge in from a fixed value: value + progress × (v − value), the fixed value at the
// start of the edge and the parameter's own value v at its end.
// Written as "<FadeFromValueFunc id=\"n\"  value=\"v\" />", the value in the stream's own double
// format (six significant digits unless the host set the stream otherwise).
class ORVANTA_EXPORT FadeFromValueFunc : public EdgeModFunc {
 public:
  explicit FadeFromValueFunc(double value);

  [[nodiscard]] FadeFromValueFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  std::string ident() const override;

 protected:
  void xmlAttributes(XMLOptions& options) const override;

 private:
  double value_;
};

}  // namespace Orvanta
