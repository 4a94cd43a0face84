/*
 * Execution hands the handler straight to the concrete update and returns its answer unchanged,
 * while undo and redo ignore their handler and end in an exception.
 */
#include "orvanta/history/UpdateCommand.h"

#include <stdexcept>

namespace Orvanta {

UpdateCommand::UpdateCommand() = default;

UpdateCommand::UpdateCommand(UpdateCommand const& other) = default;

UpdateCommand::~UpdateCommand() = default;

bool UpdateCommand::execute(CommandHandler* handler) {
  return performUpdate(handler);
}

bool UpdateCommand::unexecute(CommandHandler*) {
  throw std::runtime_error("unexecuting an update command");
}

bool UpdateCommand::reexecute(CommandHandler*) {
  throw std::runtime_error("reexecuting an update command");
}

}  // namespace Orvanta
