/*
 * Turns a move of the end edge into a stretch: it works out a new scalar for the media and leaves
 * the change itself to a StretchCmd run as a sub-command.
 */
#include "orvanta/commands/StretchTrimEndCmd.h"

#include <utility>

#include "orvanta/commands/StretchCmd.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/Media.h"

namespace Orvanta {

StretchTrimEndCmd::StretchTrimEndCmd(std::shared_ptr<Media const> media, OrvTime offset)
    : media_(std::move(media)), offset_(offset) {}

void StretchTrimEndCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireMedia(media_.get());
  OrvTime const duration = media_->trackRange().duration;
  // Scales the present scalar by new over old duration: scalar 2, duration 100 and offset 25 give
  // 2 * 75 / 100 = 3/2.
  SafeRational const scalar = media_->rationalScalar() *
                              SafeRational(detail::wrappingSubtract(duration, offset_)) /
                              SafeRational(duration);
  execute(StretchCmd::create(media_, scalar));
}

StretchTrimEndCmd* StretchTrimEndCmd::clone() const {
  return new StretchTrimEndCmd(media_, offset_);
}

}  // namespace Orvanta
