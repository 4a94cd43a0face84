#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Command;

// Implemented by the host and attached to a project, which tells it about every command it
// runs, undoes, redoes or rolls back, on the thread that runs the command. Apart from
// `beginCommand`, every call comes while the project's write lock is held: an observer may read
// the model from there, but must not wait for another thread that needs the lock, and must not
// attach or detach command observers.
class ORVANTA_EXPORT CommandObserver {
 public:
  virtual ~CommandObserver();

  // A command is about to run, before the lock is taken; empty for undo and redo.
  virtual void beginCommand(std::shared_ptr<Command> command) = 0;
  // The command, undo or redo finished without an exception.
  virtual void endCommand() = 0;
  // The command history was put back to a saved state.
  virtual void commandStateRestored() = 0;
  // A command threw and the history was rolled back (or could not be), or the project refused
  // the command after a fatal failure.
  virtual void commandFailed() = 0;
};

}  // namespace Orvanta
