#pragma once

#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

// Thrown when a file cannot be read, for example when no statistics loader accepts it.
// The message reads "IOException: " followed by the given text.
class ORVANTA_EXPORT IOException : public OrvantaException {
 public:
  IOException(std::string const& message, int code);

  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace Orvanta
