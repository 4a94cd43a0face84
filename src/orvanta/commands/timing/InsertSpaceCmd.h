#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"
#include "orvanta/timeline/LinkUtil.h"

namespace Orvanta {

class Track;

// Opens an empty stretch of time of a given size at a location on a set of tracks: everything
// at or after the location moves later, a media across the location moves whole (it is not
// split) to begin at or after the end of the space, and every listed track moves by the same
// total, so that what follows the location stays aligned across the tracks. Made by
// `create(location, size)`; the tracks are added with `addTrack` before it runs.
//
// `execute` ripples each track by the size (`RippleMoveCmd` from the media across or at the
// location, or a `SplittingRippleMoveCmd` of that track from the first media after it), noting
// how far a media across the location began before it; then, when the farthest such distance
// is above 0, ripples every track again by it. A media of duration 0 at the location inside a
// longer one does not hide the longer one, which moves whole as it would without it. Each track is
// rippled on its own; each move carries its media's linked media along. Every step runs through the
// command's own history; without tracks nothing runs and the command succeeds. A collision undoes
// the steps made and passes on.
//
// Tracks are kept in a set ordered by address, so the order in which they are processed varies
// from run to run. Written as `<InsertSpaceCmd id="1"  />`.
class ORVANTA_EXPORT InsertSpaceCmd
    : public CommandBase<InsertSpaceCmd, MultiCommand, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "InsertSpaceCmd";

  InsertSpaceCmd(OrvTime location, OrvTime size);

  // Adds `track`; a track already there is not added again.
  void addTrack(std::shared_ptr<Track const> track);

  OrvTime location() const { return location_; }
  OrvTime size() const { return size_; }
  LinkUtil::TrackSet const& tracks() const { return tracks_; }

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  // Ripples `track` by `amount` from the location; answers how far the media across the
  // location began before it (0 when none lies across it).
  OrvTime insertSpaceInTrack(OrvTime amount,
                             std::shared_ptr<Track const> const& track) ORVANTA_UNDER_WRITE_LOCK;

  LinkUtil::TrackSet tracks_;
  OrvTime location_;
  OrvTime size_;
};

}  // namespace Orvanta
