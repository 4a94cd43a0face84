/*
 * Returns a string literal as the message, so the pointer stays valid after the exception is gone.
 */
#include "orvanta/foundation/EmptyFunctionCall.h"

namespace Orvanta {

EmptyFunctionCall::~EmptyFunctionCall() = default;

char const* EmptyFunctionCall::what() const noexcept {
  return "call to empty boost::function";
}

}  // namespace Orvanta
