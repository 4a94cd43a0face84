#pragma once

#include <cstddef>
#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/Command.h"

namespace Orvanta {

class CommandHistory;

// A command made of sub-commands chosen when it first runs. `executeCommands` decides what to
// do and performs each sub-command through `execute(command)`, which records it in the
// composite's private history; undo reverses the recorded sub-commands newest first, redo
// replays them oldest first, and `executeCommands` never runs again for them.
//
// When `executeCommands` throws, whatever it throws, the sub-commands recorded so far are
// reversed (newest first, onto the private redo list) before the exception passes on. Undo and
// redo are all or nothing too: when one sub-command fails, those already undone (redone) are
// redone (undone) again before the exception passes on. The private history keeps room for
// every sub-command on both of its lists, so none of these reversals needs memory for the
// history itself. When a reversal throws in turn, the composite may be left part done: it
// throws `OrvantaFatalException` "Error occurred restoring command state after exception thrown
// during project execution" instead of the first failure.
//
// Copies share the private history: undoing a copy reverses what the original ran.
class ORVANTA_EXPORT MultiCommand : public Command {
 public:
  ~MultiCommand() override;

  // Points the private history at `handler`, then `executeCommands(handler)`; answers true.
  // Running the same composite again appends its new sub-commands to those it recorded before.
  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  // Points the private history at `handler` and undoes every recorded sub-command.
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  // Points the private history at `handler` and redoes every undone sub-command.
  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

  // Performs `command` through the private history, which records it when it answers true;
  // the answer is dropped. For use inside `executeCommands`. Throws `OrvantaException`
  // "attempting to use a null command" for an empty pointer.
  void execute(std::shared_ptr<Command> command) ORVANTA_UNDER_WRITE_LOCK;

  // The number of sub-commands on the private undo list.
  std::size_t numUndoCommands() const;

 protected:
  // Makes the private history: no handler, no undo limit.
  MultiCommand();
  // Copies the name and shares the private history.
  MultiCommand(MultiCommand const& other);

  // Gives this composite a new, empty private history of its own, as a fresh copy has
  // (`CommandCopying::kFresh`).
  void startOwnHistory();

  // Chooses and performs the sub-commands, each through `execute(command)`.
  virtual void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK = 0;

 private:
  std::shared_ptr<CommandHistory> history_;
};

}  // namespace Orvanta
