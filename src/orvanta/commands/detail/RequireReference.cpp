/*
 * Holds the throw shared by the commands' null checks, and turns the handler's nullable edge
 * handler pointer into a reference that callers can use without a check.
 */
#include "orvanta/commands/detail/RequireReference.h"

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/history/CommandHandler.h"

namespace Orvanta::detail {

void refuseNullReference(char const* message) {
  throw OrvantaException(message);
}

EdgeModCommandHandler& edgeModHandler(CommandHandler& handler) {
  EdgeModCommandHandler* const edges = handler.edgeModCommandHandler();
  if (edges == nullptr) {
    refuseNullReference("attempting to use a null edge modification handler");
  }
  return *edges;
}

}  // namespace Orvanta::detail
