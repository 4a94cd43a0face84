/*
 * Clears a time range by turning each overlapping media into at most two splits and one removal,
 * run as sub-commands so that they are undone together. The tracks are worked through one after
 * another, and each one's overlaps are looked up only when its turn comes.
 */
#include "orvanta/commands/timing/RemoveRangeMediaCmd.h"

#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/timing/RemoveMediaCmd.h"
#include "orvanta/commands/timing/SplitCmd.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/TrackSubSection.h"

namespace Orvanta {

RemoveRangeMediaCmd::RemoveRangeMediaCmd(std::shared_ptr<Timeline const> target,
                                         Range<OrvTime> const& range)
    : range_(range), target_(std::move(target)) {}

void RemoveRangeMediaCmd::addTrack(std::shared_ptr<Track const> track) {
  tracks_.push_back(std::move(track));
}

void RemoveRangeMediaCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("target", pointerText(target_.get()));
  options.attribute("range", range_);
}

void RemoveRangeMediaCmd::executeCommands(CommandHandler const* /*handler*/) {
  // All tracks are checked before the first edit, so an empty one is refused with nothing to undo.
  for (std::shared_ptr<Track const> const& track : tracks_) {
    detail::requireTrack(track.get());
  }
  for (std::shared_ptr<Track const> const& track : tracks_) {
    std::shared_ptr<TrackSubSection<Media> const> const section = track->mediaSubSection(range_);
    for (auto const& [listed, inside] : *section) {
      std::shared_ptr<Media const> media = listed;
      Range<OrvTime> const trackRange = media->trackRange();
      OrvTime const insideEnd = detail::wrappingAdd(inside.start, inside.duration);
      // For a media at (0, 100) and the range (25, 40), the inside ends at 65: the split there
      // leaves (0, 65), and the split at 25 then makes (25, 40), which is removed. The pieces (0,
      // 25) and (65, 35) stay.
      if (insideEnd < detail::wrappingAdd(trackRange.start, trackRange.duration)) {
        MultiCommand::execute(SplitCmd::create(track, insideEnd));
      }
      if (inside.start > trackRange.start) {
        auto const split = SplitCmd::create(track, inside.start);
        MultiCommand::execute(split);
        // The split media keeps the part before the range, so the removal has to go to the new
        // piece.
        media = split->getCreatedMedias()->front();
      }
      MultiCommand::execute(RemoveMediaCmd<Media>::create(media->parentTrack().lock(), media));
    }
  }
}

}  // namespace Orvanta
