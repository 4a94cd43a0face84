/*
 * Shifts everything from one time onwards on a set of tracks. The track set is first reduced by
 * links, then each remaining track finds the media its ripple starts from, splitting one if
 * needed, and hands it to a ripple sub-command.
 */
#include "orvanta/commands/timing/SplittingRippleMoveCmd.h"

#include <utility>

#include "orvanta/commands/detail/MediaAtCut.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/timing/RippleMoveCmd.h"
#include "orvanta/commands/timing/SplitCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Pair.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

SplittingRippleMoveCmd::SplittingRippleMoveCmd(OrvTime location, OrvTime offset)
    : location_(location), offset_(offset) {}

void SplittingRippleMoveCmd::addTrack(std::shared_ptr<Track const> track) {
  tracks_.insert(std::move(track));
}

void SplittingRippleMoveCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("location", location_);
  options.attribute("offset", offset_);
}

void SplittingRippleMoveCmd::executeCommands(CommandHandler const* /*handler*/) {
  if (tracks_.empty()) {
    throw OrvantaException("can't perform a splitting ripple move without tracks");
  }
  for (std::shared_ptr<Track const> const& track : tracks_) {
    detail::requireTrack(track.get());
  }
  LinkUtil::TrackSet chosen;
  // A linked track left in would be shifted twice: once along with its partner and once by its own
  // ripple.
  LinkUtil::minimumSetOfLinkedTracks(location_, tracks_, &chosen);
  for (std::shared_ptr<Track const> const& track : chosen) {
    rippleTrack(track);
  }
}

void SplittingRippleMoveCmd::rippleTrack(std::shared_ptr<Track const> const& track) {
  Pair<std::shared_ptr<Media const>> const at = detail::mediaAtCut(*track, location_);
  // The same media on both sides of the cut means that it lies across the location. With location
  // 100, a media at (80, 50) becomes (80, 20) and (100, 30).
  if (at.second != nullptr && at.second == at.first) {
    auto const split = SplitCmd::create(track, location_);
    MultiCommand::execute(split);
    // The ripple starts from the new piece, since the split media now ends at the location and
    // must stay in place.
    MultiCommand::execute(
        RippleMoveCmd::create(track, split->getCreatedMedias()->front(), offset_));
    return;
  }
  // Here the media after the cut differs from the one before it, so it begins at the location and
  // needs no split.
  if (at.second != nullptr) {
    MultiCommand::execute(RippleMoveCmd::create(track, at.second, offset_));
    return;
  }
  std::shared_ptr<Media const> after;
  {
    Track const& reader = *track;
    // The search gives the first media that starts strictly after the location; without one there
    // is nothing to shift and the track is left alone.
    auto const next = reader.upper_bound(location_);
    if (next != reader.mediaEnd()) {
      after = next->second;
    }
  }
  if (after != nullptr) {
    MultiCommand::execute(RippleMoveCmd::create(track, std::move(after), offset_));
  }
}

}  // namespace Orvanta
