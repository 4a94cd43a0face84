/*
 * Swaps two tracks of one mixer through the handler. Nothing is recorded on the way, because the
 * three references given at creation are enough to run the swap in both directions.
 */
#include "orvanta/commands/structure/SwapTrackOrderCmd.h"

#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

SwapTrackOrderCmd::SwapTrackOrderCmd(std::shared_ptr<Mixer const> mixer,
                                     std::shared_ptr<Track const> track1,
                                     std::shared_ptr<Track const> track2)
    : mixer_(std::move(mixer)), track1_(std::move(track1)), track2_(std::move(track2)) {}

void SwapTrackOrderCmd::perform(CommandHandler& handler) {
  handler.swapTrackOrder(mixer_, track1_, track2_);
}

void SwapTrackOrderCmd::reverse(CommandHandler& handler) {
  // A swap is its own inverse: tracks at 0 and 2 go to 2 and 0, and the second swap returns them.
  // This holds only if the steps run since have been undone first.
  handler.swapTrackOrder(mixer_, track2_, track1_);
}

void SwapTrackOrderCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("mixer", pointerText(mixer_.get()));
  options.attribute("track1", pointerText(track1_.get()));
  options.attribute("track2", pointerText(track2_.get()));
}

}  // namespace Orvanta
