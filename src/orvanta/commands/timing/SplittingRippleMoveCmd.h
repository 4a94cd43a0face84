#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"
#include "orvanta/timeline/LinkUtil.h"

namespace Orvanta {

class Track;

// Opens room at a time on several tracks: on each track the media across the time is split
// there (`SplitCmd`), then everything from the time on is rippled by the offset
// (`RippleMoveCmd`). Made by `create(location, offset)`; the tracks are added with `addTrack`
// before it runs.
//
// `execute` keeps one track of each group of tracks whose media at the location are linked to
// one another (`LinkUtil::minimumSetOfLinkedTracks`; the split and the moves carry the linked
// media of the others along), then per track kept, in set order: splits the media that lies
// strictly across the location and ripples from its piece after it; or ripples from the media
// that begins at the location; or, when none does, from the first media after it, if any. A
// media of duration 0 at the location inside a longer one does not hide the longer one, which is
// split as it would be without it (a piece cannot start where that media starts: the track
// refuses it).
// Every step runs through the command's own history.
//
// Refusals: without tracks, `OrvantaException` "can't perform a splitting ripple move without
// tracks" before any change; a collision of a move, or a split refused on its links, undoes
// the steps made and passes on.
//
// Tracks are kept in a set ordered by address, so the order in which tracks are processed
// varies from run to run. Written as `<SplittingRippleMoveCmd id="1" location="100"
// offset="-20" />`: the tracks are not written.
class ORVANTA_EXPORT SplittingRippleMoveCmd
    : public CommandBase<SplittingRippleMoveCmd, MultiCommand> {
 public:
  static constexpr char kXmlName[] = "SplittingRippleMoveCmd";

  SplittingRippleMoveCmd(OrvTime location, OrvTime offset);

  // Adds `track` to the tracks to ripple; a track already there is not added again.
  void addTrack(std::shared_ptr<Track const> track);

  OrvTime location() const { return location_; }
  OrvTime offset() const { return offset_; }
  LinkUtil::TrackSet const& tracks() const { return tracks_; }

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  void rippleTrack(std::shared_ptr<Track const> const& track) ORVANTA_UNDER_WRITE_LOCK;

  LinkUtil::TrackSet tracks_;
  OrvTime location_;
  OrvTime offset_;
};

}  // namespace Orvanta
