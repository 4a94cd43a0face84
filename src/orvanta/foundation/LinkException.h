#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"

namespace Orvanta {

// Thrown by media links; carries the two track ranges concerned and an empty message.
class ORVANTA_EXPORT LinkException : public OrvantaException {
 public:
  LinkException(Range<OrvTime> const& first, Range<OrvTime> const& second);
  // Never throws, whatever the destructors of the range values declare.
  ~LinkException() noexcept override;

  Range<OrvTime> const& first() const { return first_; }
  Range<OrvTime> const& second() const { return second_; }

 private:
  Range<OrvTime> first_;
  Range<OrvTime> second_;
};

}  // namespace Orvanta
