#pragma once

#include <memory>
#include <string>

#include "orvanta/commands/clipboard/CopyRangeClippingCmd.h"
#include "orvanta/commands/clipboard/detail/CutClippingCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"

namespace Orvanta {

class Timeline;
class Track;

// Cuts a time range of chosen tracks: copies it to the clipboard (a `CopyRangeClippingCmd`
// made with the command) and then removes it from those tracks (a `RemoveRangeMediaCmd`), both
// through the composite's own history. Undo puts the media back and takes the clipping off the
// clipboard; redo copies anew and removes again. Made by `create(timeline, range, name)`; the
// tracks are added with `addTrack` before the command runs.
//
// Throws `OrvantaException` "can't perform a cut range clipping without tracks" before anything
// runs when no track was added.
//
// Written as `<CutRangeClippingCmd id="1"  />`. A clone has a clone of the copy command and a
// history of its own.
class ORVANTA_EXPORT CutRangeClippingCmd
    : public detail::CutClippingCmd<CutRangeClippingCmd, CopyRangeClippingCmd> {
 public:
  static constexpr char kXmlName[] = "CutRangeClippingCmd";

  CutRangeClippingCmd(std::shared_ptr<Timeline const> timeline, Range<OrvTime> range,
                      std::string const& name);

  // Adds `track` to the tracks to cut.
  void addTrack(std::shared_ptr<Track const> track);

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
