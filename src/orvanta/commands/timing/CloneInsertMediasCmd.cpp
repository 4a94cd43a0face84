/*
 * Puts a ripple of each mapped track ahead of the inherited copying, which then finds the room
 * already open; the mappings and the time are those kept by the base command.
 */
#include "orvanta/commands/timing/CloneInsertMediasCmd.h"

#include <memory>

#include "orvanta/commands/timing/SplittingRippleMoveCmd.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

CloneInsertMediasCmd::CloneInsertMediasCmd(OrvTime time) : CommandBase(time) {}

void CloneInsertMediasCmd::executeCommands(CommandHandler const* /*handler*/) {
  for (auto const& [track, medias] : mappings()) {
    auto const ripple = SplittingRippleMoveCmd::create(time(), insertOffset());
    ripple->addTrack(track);
    MultiCommand::execute(ripple);
  }
  cloneAndAdd();
}

OrvTime CloneInsertMediasCmd::insertOffset() const {
  OrvTime offset = 0;
  for (auto const& [track, medias] : mappings()) {
    for (std::shared_ptr<Media const> const& media : medias) {
      Range<OrvTime> const range = media->trackRange();
      // With the time at 100, a media at 80 lasting 50 gives 30; one at 60 lasting 30 gives -10
      // and leaves the offset as it was.
      OrvTime const past =
          detail::wrappingSubtract(detail::wrappingAdd(range.start, range.duration), time());
      if (past > offset) {
        offset = past;
      }
    }
  }
  return offset;
}

}  // namespace Orvanta
