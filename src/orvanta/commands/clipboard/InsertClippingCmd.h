#pragma once

#include "orvanta/commands/clipboard/detail/ClippingPlacementCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Inserts the content of a clipping into the project at `time`, making room first: every track
// of the project's visual and audio mixers (not those of named mixers) gets a
// `SplittingRippleMoveCmd` of its own that splits it at `time` and moves its later media by the
// length of the clipping's timeline; then the clipping's copies land by the track maps, as
// `PutClippingCmd` places them. All steps run through the composite's own history: undo takes
// the copies off and moves the tracks back; redo does it all again with the same copies.
//
// Made by its constructor (or `create`) from the clipping and the time; an empty clipping is
// refused with `OrvantaException` "attempting to use a null clipping". A clipping taken in
// another project is refused when the command runs, before any track moves, through the
// handler's `checkClipping` ("clipping doesn't belong to project").
//
// Written as `<InsertClippingCmd id="1" clipping="…" time="…" />`. A clone has the clipping and
// the time, no name, no maps and a history of its own.
class ORVANTA_EXPORT InsertClippingCmd
    : public detail::ClippingPlacementCmd<InsertClippingCmd, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "InsertClippingCmd";

  using ClippingPlacementCmd::ClippingPlacementCmd;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  // A fresh copy (no name, a history of its own; made as the constructor makes a command)
  // except for the sub-commands: new ones without maps, where a fresh copy would share them.
  InsertClippingCmd(InsertClippingCmd const& other);
};

}  // namespace Orvanta
