/*
 * Opens the space in two passes over the track set, each sending ripple commands through the
 * composite's own history. The first pass moves every track by the size and keeps the largest
 * distance by which a media began before the location. The second moves every track by that
 * distance, so all tracks end with the same total shift.
 */
#include "orvanta/commands/timing/InsertSpaceCmd.h"

#include <utility>

#include "orvanta/commands/detail/MediaAtCut.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/timing/RippleMoveCmd.h"
#include "orvanta/commands/timing/SplittingRippleMoveCmd.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Pair.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

InsertSpaceCmd::InsertSpaceCmd(OrvTime location, OrvTime size) : location_(location), size_(size) {}

void InsertSpaceCmd::addTrack(std::shared_ptr<Track const> track) {
  tracks_.insert(std::move(track));
}

void InsertSpaceCmd::executeCommands(CommandHandler const* /*handler*/) {
  // All tracks are checked before the first ripple, so an empty one is refused while nothing has
  // moved.
  for (std::shared_ptr<Track const> const& track : tracks_) {
    detail::requireTrack(track.get());
  }
  OrvTime extra = 0;
  for (std::shared_ptr<Track const> const& track : tracks_) {
    OrvTime const reach = insertSpaceInTrack(size_, track);
    if (reach > extra) {
      extra = reach;
    }
  }
  if (extra <= 0) {
    return;
  }
  for (std::shared_ptr<Track const> const& track : tracks_) {
    insertSpaceInTrack(extra, track);
  }
}

OrvTime InsertSpaceCmd::insertSpaceInTrack(OrvTime amount,
                                           std::shared_ptr<Track const> const& track) {
  Pair<std::shared_ptr<Media const>> const at = detail::mediaAtCut(*track, location_);
  if (at.second != nullptr && at.second == at.first) {
    // Read before the ripple, which changes the start. With location 20, size 5 and a media
    // starting at 10, reach is 10: the two passes move the media to 15 and then to 25, the end of
    // the space.
    OrvTime const reach = detail::wrappingSubtract(location_, at.second->trackRange().start);
    MultiCommand::execute(RippleMoveCmd::create(track, at.second, amount));
    return reach;
  }
  if (at.second != nullptr) {
    MultiCommand::execute(RippleMoveCmd::create(track, at.second, amount));
    return 0;
  }
  auto const ripple = SplittingRippleMoveCmd::create(location_, amount);
  ripple->addTrack(track);
  MultiCommand::execute(ripple);
  return 0;
}

}  // namespace Orvanta
