#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Timeline;
class Track;

// Removes everything that lies inside a time range on a list of tracks. A media that reaches
// beyond the range is first split at the range's ends (`SplitCmd`), so that only its part
// inside goes; the media before and after stay where they are, and no time is closed up. Made
// by `create(target, range)`; the tracks are added with `addTrack` before it runs. The target
// timeline is only written.
//
// `execute`, per track in the order added (a track added twice is processed twice): for each
// media that overlaps the range, in start order, splits it where it goes on past the range's
// end, then where it began before the range's start (going on with the piece from there), and
// removes the piece inside with its linked media (`RemoveMediaCmd<Media>`). A linked media on a
// later track has then lost its part inside already. Every step runs through the command's own
// history; without tracks nothing runs and the command succeeds. A split refused on its links,
// or a removal refused, undoes the steps made and passes on.
//
// Written as `<RemoveRangeMediaCmd id="1" target="…" range="(25,40)" />`.
class ORVANTA_EXPORT RemoveRangeMediaCmd : public CommandBase<RemoveRangeMediaCmd, MultiCommand> {
 public:
  static constexpr char kXmlName[] = "RemoveRangeMediaCmd";

  RemoveRangeMediaCmd(std::shared_ptr<Timeline const> target, Range<OrvTime> const& range);

  // Appends `track` to the tracks to clear.
  void addTrack(std::shared_ptr<Track const> track);

  Range<OrvTime> const& range() const { return range_; }
  std::vector<std::shared_ptr<Track const>> const& tracks() const { return tracks_; }

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::vector<std::shared_ptr<Track const>> tracks_;
  Range<OrvTime> range_;
  std::shared_ptr<Timeline const> target_;
};

}  // namespace Orvanta
