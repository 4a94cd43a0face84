#pragma once

#include <string>

#include "orvanta/effects/functions/Edge.h"
#include "orvanta/effects/functions/FixedValueFadeFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Fades between a fixed value and a parameter's own value v over an edge. Over a left edge it
// fades in from the fixed value (`FadeFromValueFunc`): the fixed value at the start of the
// edge and v at its end, the share of v being the progress. Over a right edge it fades out to
// the fixed value (`FadeToValueFunc`): v at the start and the fixed value at the end, the
// share of v being 1 − progress.
// Written as "<FadeFromValueFunc id=\"n\"  value=\"v\" />" or
// "<FadeToValueFunc id=\"n\"  value=\"v\" />".
template <Edge E>
class ORVANTA_EXPORT FixedValueEdgeFadeFunc : public FixedValueFadeFunc {
 public:
  using FixedValueFadeFunc::FixedValueFadeFunc;

  [[nodiscard]] FixedValueEdgeFadeFunc* clone() const override;
  // "FadeFromValueFunc" or "FadeToValueFunc".
  std::string ident() const override;

 protected:
  double ownShare(double progress) const override;
};

extern template class ORVANTA_EXPORT FixedValueEdgeFadeFunc<Edge::kLeft>;
extern template class ORVANTA_EXPORT FixedValueEdgeFadeFunc<Edge::kRight>;

}  // namespace Orvanta
