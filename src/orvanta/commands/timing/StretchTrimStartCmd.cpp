/*
 * Drags the start by pairing a stretch with a move of the same offset, which leaves the end in
 * place. The offset is checked for both steps before either runs.
 */
#include "orvanta/commands/timing/StretchTrimStartCmd.h"

#include <limits>
#include <memory>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/detail/StretchTrimScalar.h"
#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/commands/timing/StretchTrimEndCmd.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

StretchTrimStartCmd::StretchTrimStartCmd(std::shared_ptr<Media const> media, OrvTime offset)
    : media_(std::move(media)), offset_(offset) {}

void StretchTrimStartCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireMedia(media_.get());
  // Whatever either step refuses for the offset alone is refused before the first one runs.
  detail::stretchTrimScalar(*media_, offset_);
  // The smallest value is tested separately because its negation does not fit in 64 bits.
  if (offset_ == std::numeric_limits<OrvTime>::min() ||
      !detail::checkedAdd(media_->trackRange().start, offset_)) {
    throw ValueException<OrvTime>("invalid media move offset", offset_);
  }
  std::shared_ptr<Command> const stretch = StretchTrimEndCmd::create(media_, offset_);
  std::shared_ptr<Command> const shift =
      MoveCmd::create(media_->parentTrack().lock(), media_, offset_);
  // A media at (100, 50) with offset 10 shrinks to (100, 40), then moves to (110, 40). With offset
  // -10 it moves to (90, 50), then grows to (90, 60). The end is 150 both times.
  if (offset_ > 0) {
    execute(stretch);
    execute(shift);
  } else {
    execute(shift);
    execute(stretch);
  }
}

}  // namespace Orvanta
