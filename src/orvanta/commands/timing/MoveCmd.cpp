#include "orvanta/commands/timing/MoveCmd.h"

#include <limits>
#include <memory>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

void MoveCmd::perform(CommandHandler& handler) {
  std::shared_ptr<Media const> const& media = requiredMedia();
  // The undo moves back by the opposite offset, which the smallest one has not.
  if (offset() == std::numeric_limits<OrvTime>::min()) {
    throw ValueException<OrvTime>("invalid media move offset", offset());
  }
  handler.move(track(), media, offset());
}

void MoveCmd::reverse(CommandHandler& handler) {
  handler.move(track(), requiredMedia(), detail::wrappingNegate(offset()));
}

}  // namespace Orvanta
