#pragma once

#include <string>

#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

// Thrown when an object cannot be added to or removed from its container.
class AddRemoveException : public OrvantaException {
 public:
  explicit AddRemoveException(std::string const& message);
};

}  // namespace Orvanta
