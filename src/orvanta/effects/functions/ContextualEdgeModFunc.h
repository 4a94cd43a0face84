#pragma once

#include <memory>

#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/effects/functions/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// The base of the edge functions that keep their own copy of the context they are handed
// (`setAuxInfo`): a copy of the function holds a copy of the context, never the same one.
class ORVANTA_EXPORT ContextualEdgeModFunc : public EdgeModFunc {
 public:
  ~ContextualEdgeModFunc() override;

  // Keeps a copy of `info` in place of the context held so far. A failed allocation leaves
  // the held context as it was.
  void setAuxInfo(AuxEdgeModInfo const& info) override;

  // The context held, or null before the first setAuxInfo of a kind that starts without one.
  AuxEdgeModInfo const* auxInfo() const { return auxInfo_.get(); }

 protected:
  // Without a context.
  ContextualEdgeModFunc();
  // Holding a copy of `initial`.
  explicit ContextualEdgeModFunc(AuxEdgeModInfo const& initial);
  // Holds a copy of the source's context when it has one.
  ContextualEdgeModFunc(ContextualEdgeModFunc const& other);

 private:
  std::unique_ptr<AuxEdgeModInfo> auxInfo_;
};

}  // namespace Orvanta
