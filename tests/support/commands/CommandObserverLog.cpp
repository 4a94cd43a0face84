/*
 * Turns each command notification into one line of a shared list. All of them go through record,
 * which adds the name, stores the line and then calls the optional callback.
 */
#include "support/commands/CommandObserverLog.h"

#include <utility>

#include "orvanta/history/Command.h"

namespace Orvanta::testing {

CommandObserverLog::CommandObserverLog(std::shared_ptr<std::vector<std::string>> log,
                                       std::string name)
    : log_(std::move(log)), name_(std::move(name)) {}

void CommandObserverLog::beginCommand(std::shared_ptr<Command> command) {
  // A null command is kept as well, replacing the one before it.
  lastCommand_ = command;
  record(command != nullptr ? "begin command" : "begin null");
}

void CommandObserverLog::endCommand() {
  record("end");
}

void CommandObserverLog::commandStateRestored() {
  record("restored");
}

void CommandObserverLog::commandFailed() {
  record("failed");
}

void CommandObserverLog::record(std::string const& line) {
  std::string const text = name_.empty() ? line : name_ + " " + line;
  log_->push_back(text);
  // The line is already in the list here, so a callback that reads the log finds its own event
  // last.
  if (onEvent_) {
    onEvent_(text);
  }
}

}  // namespace Orvanta::testing
