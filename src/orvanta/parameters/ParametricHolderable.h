#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Parametric;

// What a `ParametricHolder` keeps: one owning pointer to a parametric object, whatever kind of
// owning pointer it is (`ParametricHolderImpl<Pointer>`).
class ORVANTA_EXPORT ParametricHolderable {
 public:
  virtual ~ParametricHolderable();

  // The held object; null when the owning pointer is empty.
  virtual Parametric const* get() const = 0;

  // A new holder of the same object (one more owner, never a copy of the object), owned by
  // the caller.
  [[nodiscard]] virtual ParametricHolderable* clone() const = 0;
};

}  // namespace Orvanta
