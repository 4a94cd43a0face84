#include "orvanta/history/MultiCommand.h"

#include <cstddef>
#include <utility>

#include "orvanta/history/CommandHistory.h"
#include "orvanta/history/detail/FailedRollback.h"

namespace Orvanta {

MultiCommand::MultiCommand() : history_(CommandHistory::create(nullptr)) {}

MultiCommand::MultiCommand(MultiCommand const& other) = default;

MultiCommand::~MultiCommand() = default;

bool MultiCommand::execute(CommandHandler* handler) {
  history_->setHandler(handler);
  try {
    executeCommands(handler);
  } catch (...) {
    detail::reverseOrFail([this] { history_->undoAll(); });
    throw;
  }
  return true;
}

bool MultiCommand::unexecute(CommandHandler* handler) {
  history_->setHandler(handler);
  std::size_t const undone = history_->numRedoCommands();
  try {
    history_->undoAll();
  } catch (...) {
    // The sub-commands undone so far are performed again: the composite changes all or nothing.
    detail::reverseOrFail([this, undone] {
      while (history_->numRedoCommands() > undone) {
        history_->redo();
      }
    });
    throw;
  }
  return true;
}

bool MultiCommand::reexecute(CommandHandler* handler) {
  history_->setHandler(handler);
  std::size_t const done = history_->numUndoCommands();
  try {
    history_->redoAll();
  } catch (...) {
    detail::reverseOrFail([this, done] {
      while (history_->numUndoCommands() > done) {
        history_->undo();
      }
    });
    throw;
  }
  return true;
}

void MultiCommand::execute(std::shared_ptr<Command> command) {
  history_->execute(std::move(command));
}

std::size_t MultiCommand::numUndoCommands() const {
  return history_->numUndoCommands();
}

}  // namespace Orvanta
