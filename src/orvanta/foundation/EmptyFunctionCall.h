#pragma once

#include <functional>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Thrown by an operation handed an empty function to call, before it calls anything; the
// message reads "call to empty boost::function". A `std::bad_function_call`, as the standard
// library throws for an empty `std::function`.
class ORVANTA_EXPORT EmptyFunctionCall : public std::bad_function_call {
 public:
  EmptyFunctionCall() = default;
  ~EmptyFunctionCall() override;

  char const* what() const noexcept override;
};

}  // namespace Orvanta
