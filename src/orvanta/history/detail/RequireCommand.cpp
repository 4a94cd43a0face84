/*
 * Turns a null command into an exception before a caller can dereference it; other pointers pass
 * without being looked into.
 */
#include "orvanta/history/detail/RequireCommand.h"

#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta::detail {

void requireCommand(Command const* command) {
  if (command == nullptr) {
    throw OrvantaException("attempting to use a null command");
  }
}

}  // namespace Orvanta::detail
