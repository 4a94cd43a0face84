#pragma once

#include <string>

#include "orvanta/effects/functions/Edge.h"
#include "orvanta/effects/functions/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Fades a parameter's own value v over an edge: share × v, where the share is the progress
// over a left edge (0 at its start, v at its end: `FadeInFunc`) and 1 − progress over a right
// edge (v at its start, 0 at its end: `FadeOutFunc`).
// Written as "<FadeInFunc id=\"n\"  />" or "<FadeOutFunc id=\"n\"  />".
template <Edge E>
class ORVANTA_EXPORT EdgeFadeFunc : public EdgeModFunc {
 public:
  [[nodiscard]] EdgeFadeFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  // "FadeInFunc" or "FadeOutFunc".
  std::string ident() const override;
};

extern template class ORVANTA_EXPORT EdgeFadeFunc<Edge::kLeft>;
extern template class ORVANTA_EXPORT EdgeFadeFunc<Edge::kRight>;

}  // namespace Orvanta
