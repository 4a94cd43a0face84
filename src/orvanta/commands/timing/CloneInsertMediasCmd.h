#pragma once

#include "orvanta/commands/timing/CloneAddMediasCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Makes room, then copies media onto destination tracks as `CloneAddMediasCmd` does. Made by
// `create(time)`, mapped and run as `CloneAddMediasCmd`.
//
// `execute` first ripples each mapped track, in mapping order, at the command's time with a
// `SplittingRippleMoveCmd` of that one track (run even when the offset is 0): the offset is
// the greatest end of a mapped media past the time, over every mapped media of every track,
// read anew for each track (so media moved by an earlier ripple count with their new ends),
// and 0 when none ends after it. Then it copies and places as `CloneAddMediasCmd` does, from
// the media as they lie after the ripples. Every step runs through the command's own history;
// undo reverses the copies and the ripples, redo repeats them with the same copies.
//
// Refusals are those of the ripples and of `CloneAddMediasCmd`; every step run before is undone
// first. 64-bit differences of times wrap.
//
// Written as `<CloneInsertMediasCmd id="1"  />`.
class ORVANTA_EXPORT CloneInsertMediasCmd
    : public CommandBase<CloneInsertMediasCmd, CloneAddMediasCmd> {
 public:
  static constexpr char kXmlName[] = "CloneInsertMediasCmd";

  explicit CloneInsertMediasCmd(OrvTime time);

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  // The room to open at the time: how far the mapped media reach past it, 0 when none does.
  OrvTime insertOffset() const;
};

}  // namespace Orvanta
