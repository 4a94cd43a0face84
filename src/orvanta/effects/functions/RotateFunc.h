#pragma once

#include <string>

#include "orvanta/effects/functions/ContextualEdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Turns a value by whole turns over an edge: progress × (numRotations × 2π) + value, in
// radians; suits either edge. Keeps its own copy of the context it is handed, which it never
// reads. Written as "<Rotate id=\"n\"  numRotations=\"k\" />".
class ORVANTA_EXPORT RotateFunc : public ContextualEdgeModFunc {
 public:
  // Without a context (`auxInfo` is null until the first setAuxInfo).
  explicit RotateFunc(int numRotations);

  [[nodiscard]] RotateFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  // "Rotate".
  std::string ident() const override;

 protected:
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;

 private:
  int numRotations_;
};

}  // namespace Orvanta
