#pragma once

#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

// Thrown by an operation that rejects a value; carries a copy of the offending value.
template <typename T>
class ORVANTA_EXPORT ValueException : public OrvantaException {
 public:
  ValueException(std::string const& message, T value)
      : OrvantaException(message), value_(std::move(value)) {}

  T const& value() const { return value_; }

 private:
  T value_;
};

}  // namespace Orvanta
