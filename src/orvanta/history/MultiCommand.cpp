#include "orvanta/history/MultiCommand.h"

#include <exception>
#include <utility>

#include "orvanta/history/CommandHistory.h"

namespace Orvanta {

MultiCommand::MultiCommand() : history_(CommandHistory::create(nullptr)) {}

MultiCommand::MultiCommand(MultiCommand const& other) = default;

MultiCommand::~MultiCommand() = default;

bool MultiCommand::execute(CommandHandler* handler) {
  history_->setHandler(handler);
  try {
    executeCommands(handler);
  } catch (std::exception const&) {
    history_->undoAll();
    throw;
  }
  return true;
}

bool MultiCommand::unexecute(CommandHandler* handler) {
  history_->setHandler(handler);
  history_->undoAll();
  return true;
}

bool MultiCommand::reexecute(CommandHandler* handler) {
  history_->setHandler(handler);
  history_->redoAll();
  return true;
}

void MultiCommand::execute(std::shared_ptr<Command> command) {
  history_->execute(std::move(command));
}

std::size_t MultiCommand::numUndoCommands() const {
  return history_->numUndoCommands();
}

}  // namespace Orvanta
