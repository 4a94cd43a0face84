#pragma once

#include "orvanta/effects/functions/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// The fades between a parameter's own value v and a fixed value over an edge:
// value + share × (v − value), where the share of the parameter's own value follows the
// progress as the kind says. Written with the fixed value as the attribute "value", in the
// stream's own double format (six significant digits unless the host set the stream otherwise).
class ORVANTA_EXPORT FixedValueFadeFunc : public EdgeModFunc {
 public:
  explicit FixedValueFadeFunc(double value);

  double execute(SafeRational progress, double value) const override;

 protected:
  // The share of the parameter's own value at `progress` (as a double) across the edge.
  virtual double ownShare(double progress) const = 0;

  void xmlAttributes(XMLOptions& options) const override;

 private:
  double value_;
};

}  // namespace Orvanta
