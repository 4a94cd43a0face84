#pragma once

#include <memory>

#include "orvanta/commands/TrackMapCommand.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class Source;

// Places copies of a loaded source's media onto the project's tracks at `time` and links them
// together: a track-map command whose clip timeline is the source's own timeline. The host adds
// the track maps (a track of the source's timeline to a track of the project) before the
// project executes it; each mapped clip track is copied in full, and a command without maps
// places nothing. Then every copy placed after the first (visual copies first, in the order
// made, then audio copies) is linked to the first by a `LinkCmd`, so the pieces of one source
// stay together. Undo takes the links back, then the copies; redo puts back the same copies.
//
// Made by `create(source, time, range)`. The range is kept by nothing and restricts nothing:
// what is placed is decided by the track maps alone. The source must be in the project's bin
// before the command runs (the placing refuses a media of a foreign source); a copy that
// collides, or lands on a track of another kind, fails the whole command, which then leaves
// the project as it was.
//
// Written as `<AddSourceCmd id="1" time="…" timeline="…" >` with the elements of its two
// `AddTimelinesTracksCmd` sub-commands, visual first, as its body.
class ORVANTA_EXPORT AddSourceCmd
    : public CommandBase<AddSourceCmd, TrackMapCommand, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "AddSourceCmd";

  // Throws `OrvantaException` "attempting to use a null source" for an empty source.
  AddSourceCmd(std::shared_ptr<Source const> const& source, OrvTime time, Range<OrvTime> range);

  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  // A fresh copy (no name, a history of its own; made as the constructor makes a command) of
  // the same clip timeline and time, except for the sub-commands: new ones without maps or
  // copies, where a fresh copy would share them.
  AddSourceCmd(AddSourceCmd const& other);

  AddSourceCmd(std::shared_ptr<Timeline const> clipTimeline, OrvTime time);
};

}  // namespace Orvanta
