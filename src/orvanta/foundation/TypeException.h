#pragma once

#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

// Thrown for a media or track of a kind that an operation does not accept.
class ORVANTA_EXPORT TypeException : public OrvantaException {
 public:
  explicit TypeException(std::string const& message);
};

}  // namespace Orvanta
