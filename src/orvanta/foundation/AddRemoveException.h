#pragma once

#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

// Thrown when an object cannot be added to or removed from its container.
class ORVANTA_EXPORT AddRemoveException : public OrvantaException {
 public:
  explicit AddRemoveException(std::string const& message);
};

}  // namespace Orvanta
