#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/history/Command.h"

namespace Orvanta {

// A command that is one edit and its reversal through the handler: `execute` runs `perform`,
// `unexecute` runs `reverse`, and both answer true; redo repeats `execute`. Most commands are
// of this shape; composites build on `MultiCommand` instead.
//
// A hook should either complete or throw having changed nothing, so that a failed step leaves
// model and history as they were: it first checks and takes what it needs (a refused empty
// reference, a snapshot for the undo), then makes its change through the handler.
class ORVANTA_EXPORT SimpleCommand : public Command {
 public:
  ~SimpleCommand() override;

  // `perform(*handler)`, then true.
  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK final;
  // `reverse(*handler)`, then true.
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK final;

 protected:
  SimpleCommand();
  // Copies the name (see `Command`).
  SimpleCommand(SimpleCommand const& other);

  // The edit, and its reversal after it was performed.
  virtual void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK = 0;
  virtual void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK = 0;
};

}  // namespace Orvanta
