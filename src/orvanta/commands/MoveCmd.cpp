/*
 * Runs the move through the handler, and undoes it with the negated offset.
 */
#include "orvanta/commands/MoveCmd.h"

#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

MoveCmd* MoveCmd::clone() const {
  return new MoveCmd(track(), media(), offset());
}

void MoveCmd::perform(CommandHandler& handler) {
  handler.move(track(), requiredMedia(), offset());
}

void MoveCmd::reverse(CommandHandler& handler) {
  // An offset of 100 is undone by moving -100.
  handler.move(track(), requiredMedia(), detail::wrappingNegate(offset()));
}

}  // namespace Orvanta
