#pragma once

#include "orvanta/commands/clipboard/detail/ClippingPlacementCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Places the content of a clipping (typically one taken from the clipboard) onto the project's
// tracks at `time`, making no room: a track-map command whose clip timeline is the clipping's
// own timeline. The host adds the track maps (a track of the clipping to a track of the
// project) before the project executes it; each copy lands at its start in the clipping plus
// `time`. A copy that collides with a media already on its destination track fails the whole
// command, which then leaves the project as it was. Undo takes the copies off; redo puts back
// the same copies.
//
// Made by its constructor (or `create`) from the clipping and the time; an empty clipping is
// refused with `OrvantaException` "attempting to use a null clipping". A clipping taken in
// another project is refused when the command runs, before any change, through the handler's
// `checkClipping` ("clipping doesn't belong to project").
//
// Written as `<PutClippingCmd id="1" clipping="…" time="…" />`: the track maps are not
// written. A clone shares the history, the sub-commands (with their maps), the time and the
// clipping.
class ORVANTA_EXPORT PutClippingCmd : public detail::ClippingPlacementCmd<PutClippingCmd> {
 public:
  static constexpr char kXmlName[] = "PutClippingCmd";

  using ClippingPlacementCmd::ClippingPlacementCmd;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
