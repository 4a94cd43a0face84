#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// How a model object is copied. `clone` returns a new, independent copy by plain pointer; the
// caller owns it, wraps it in a shared pointer at once and, where the class offers
// `setupSharedClone`, calls that on the original with the shared copy so that the copy can
// point its children back at itself (`sharedClone` does all three). Derived classes narrow the
// result type of `clone` to their own.
class ORVANTA_EXPORT Cloneable {
 public:
  virtual ~Cloneable();

  [[nodiscard]] virtual Cloneable* clone() const = 0;
};

}  // namespace Orvanta
