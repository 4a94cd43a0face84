#pragma once

#include "orvanta/commands/AtomicEditCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Moves a media on its track by an offset through the handler's `move`, which carries the
// linked media along and refuses an overlap (`CollisionException`) or a media on no track;
// undone by the opposite move. The smallest `OrvTime`, whose opposite is none, is refused
// before any change with `ValueException<OrvTime>` "invalid media move offset", as a move the
// track range cannot take is. Made by `create(track, media, offset)`. Merges with a later
// `MoveCmd` of the same track and media (see `AtomicEditCmd`). Written as
// `<MoveCmd id="1" track="…" media="…" offset="100" />`.
class ORVANTA_EXPORT MoveCmd : public CommandBase<MoveCmd, AtomicEditCmd, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "MoveCmd";

  using CommandBase::CommandBase;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
