/*
 * Collects the given media and those after it on the track, then moves them one by one in the
 * order that keeps them clear of each other.
 */
#include "orvanta/commands/timing/RippleMoveCmd.h"

#include <utility>

#include "orvanta/commands/StackOrQueue.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

RippleMoveCmd::RippleMoveCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                             OrvTime offset)
    : track_(std::move(track)), media_(std::move(media)), offset_(offset) {}

void RippleMoveCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("track", pointerText(track_.get()));
  options.attribute("media", pointerText(media_.get()));
  options.attribute("offset", offset_);
}

void RippleMoveCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireTrack(track_.get());
  // Every media to move is listed before the first moves: the moves change the track's map.
  using Waiting = StackOrQueue<std::shared_ptr<Media const>>;
  // With media at (0, 10) and (10, 10) and offset 5, moving the first one first would put it at 5
  // to 15, over the second. The stack hands out the last one first; the queue keeps track order
  // for offsets of zero or below.
  Waiting waiting(offset_ > 0 ? Waiting::kStack : Waiting::kQueue);
  {
    Track const& track = *track_;
    bool reached = false;
    for (auto entry = track.mediaBegin(), end = track.mediaEnd(); entry != end; ++entry) {
      // Once the given media is met, the flag stays set for the rest of the track.
      reached = reached || entry->second == media_;
      if (reached) {
        waiting.push(entry->second);
      }
    }
  }
  for (; !waiting.empty(); waiting.pop()) {
    MultiCommand::execute(MoveCmd::create(track_, waiting.top(), offset_));
  }
}

}  // namespace Orvanta
