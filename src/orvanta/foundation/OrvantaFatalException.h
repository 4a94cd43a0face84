#pragma once

#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

// Thrown by the project when it cannot restore its state after a failed command.
class ORVANTA_EXPORT OrvantaFatalException : public OrvantaException {
 public:
  explicit OrvantaFatalException(std::string const& message);
};

}  // namespace Orvanta
