#pragma once

#include <string>

#include "orvanta/effects/functions/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Slides a value in over a left edge: (1 − progress) × offset + value, the value moved by the
// offset at the start of the edge and the parameter's own value at its end.
// Written as "<LinearSlideInFunc id=\"n\"  />": the offset is not written.
class ORVANTA_EXPORT LinearSlideInFunc : public EdgeModFunc {
 public:
  explicit LinearSlideInFunc(double offset);

  [[nodiscard]] LinearSlideInFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  std::string ident() const override;

 private:
  double offset_;
};

}  // namespace Orvanta
