#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

// What an owner offers its parameters: its time scalar, which a parameter consults near a
// keyframe when it computes its value. Parameters keep a plain, non-owning pointer to it; a
// null pointer means there is no owner to consult.
class ORVANTA_EXPORT Scalable {
 public:
  virtual ~Scalable();

  // The owner's time scalar (track duration per media duration).
  virtual SafeRational rationalScalar() const = 0;
};

}  // namespace Orvanta
