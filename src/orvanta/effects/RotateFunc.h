#pragma once

#include <memory>
#include <string>

#include "orvanta/effects/AuxEdgeModInfo.h"
#include "orvanta/effects/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Turns a value by whole turns over an edge: progress × (numRotations × 2π) + value, in
// radians; suits either edge. Keeps its own copy of the context it is handed, which it never
// reads. Written as "<Rotate id=\"n\"  numRotations=\"k\" />".
class ORVANTA_EXPORT RotateFunc : public EdgeModFunc {
 public:
  explicit RotateFunc(int numRotations);
  // Copies the count and, when the source holds a context, a context of its own.
  RotateFunc(RotateFunc const& other);
  ~RotateFunc() override;

  [[nodiscard]] RotateFunc* clone() const override;
  double execute(SafeRational progress, double value) const override;
  // "Rotate".
  std::string ident() const override;
  // Keeps a copy of `info` in place of the context held so far.
  void setAuxInfo(AuxEdgeModInfo const& info) override;

  // The context held, or null before the first setAuxInfo.
  AuxEdgeModInfo const* auxInfo() const { return auxInfo_.get(); }

 protected:
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;

 private:
  std::unique_ptr<AuxEdgeModInfo> auxInfo_;
  int numRotations_;
};

}  // namespace Orvanta
