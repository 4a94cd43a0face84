#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalTime.h"

namespace Orvanta {

// Thrown by a refused keyframe operation; carries the time concerned. The message reads
// "Invalid KeyFrame operation at time n/d".
class ORVANTA_EXPORT KeyFrameException : public OrvantaException {
 public:
  explicit KeyFrameException(RationalTime time);

  RationalTime const& time() const { return time_; }

 private:
  RationalTime time_;
};

}  // namespace Orvanta
