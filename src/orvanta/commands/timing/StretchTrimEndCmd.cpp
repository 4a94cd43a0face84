/*
 * Turns a drag of the end into a single stretch by computing the scalar from the media's state
 * when the command runs.
 */
#include "orvanta/commands/timing/StretchTrimEndCmd.h"

#include <memory>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/detail/StretchTrimScalar.h"
#include "orvanta/commands/timing/StretchCmd.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

StretchTrimEndCmd::StretchTrimEndCmd(std::shared_ptr<Media const> media, OrvTime offset)
    : media_(std::move(media)), offset_(offset) {}

void StretchTrimEndCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireMedia(media_.get());
  // For an exact scalar of 1, a duration of 100 and an offset of 20, the scalar is 1 × 80 ÷ 100 =
  // 4/5.
  execute(StretchCmd::create(media_, detail::stretchTrimScalar(*media_, offset_)));
}

}  // namespace Orvanta
