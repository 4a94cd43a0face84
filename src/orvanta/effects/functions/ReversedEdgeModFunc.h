#pragma once

#include <string>
#include <utility>

#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/effects/functions/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

// An edge function that runs the function it owns (`Forward`) backwards over the edge:
// `execute(1 − progress, v)` with 1 − progress exact, so a function made for a left edge
// serves a right one. The context it is handed goes to the function it owns, and it is
// written with that function's attributes. `Kind` is the concrete class, which names itself
// (`ident`) and is what `clone` copies. Locks and fails as the owned function does.
template <typename Kind, typename Forward>
class ORVANTA_EXPORT ReversedEdgeModFunc : public EdgeModFunc {
 public:
  [[nodiscard]] EdgeModFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  void setAuxInfo(AuxEdgeModInfo const& info) override;

  // The function run backwards.
  Forward const& slideIn() const { return forward_; }

 protected:
  ReversedEdgeModFunc() = default;
  explicit ReversedEdgeModFunc(Forward forward) : forward_(std::move(forward)) {}

  void xmlAttributes(XMLOptions& options) const override;

 private:
  Forward forward_;
};

}  // namespace Orvanta
