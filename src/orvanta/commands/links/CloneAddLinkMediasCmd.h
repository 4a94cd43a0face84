#pragma once

#include "orvanta/commands/timing/CloneAddMediasCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Copies media onto destination tracks as `CloneAddMediasCmd` does, then links the copies
// wherever the mapped media were linked to each other. Made by `create(time)`, mapped and run
// as `CloneAddMediasCmd`.
//
// After the copies are placed, for each entry of the clone map in its order, and for each media
// of the mapped media's link list in list order: a link to a media that no longer exists is
// skipped; when the linked media has a copy in the clone map and the two copies are not linked
// yet, a `LinkCmd` of the two copies runs through the command's own history. Links to media that
// were not mapped are not reproduced. Undo takes the links off with the copies; redo puts back
// the same copies and links. A link refused (two copies whose ranges differ) fails the command,
// which undoes what it did first.
//
// Written as `<CloneAddLinkMediasCmd id="1"  />`.
class ORVANTA_EXPORT CloneAddLinkMediasCmd
    : public CommandBase<CloneAddLinkMediasCmd, CloneAddMediasCmd> {
 public:
  static constexpr char kXmlName[] = "CloneAddLinkMediasCmd";

  explicit CloneAddLinkMediasCmd(OrvTime time);

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
