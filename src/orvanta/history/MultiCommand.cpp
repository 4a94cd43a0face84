#include "orvanta/history/MultiCommand.h"

#include <cstddef>
#include <utility>

#include "orvanta/history/CommandHistory.h"
#include "orvanta/history/detail/FailedRollback.h"

namespace Orvanta {
namespace {

// Runs `all` on `history`. When it throws, the sub-commands it already moved are stepped `back`
// until the list `moved` counts is as it was, so the composite changes all or nothing; then the
// first failure passes on.
void allOrNothing(CommandHistory& history, void (CommandHistory::*all)(),
                  std::size_t (CommandHistory::*moved)() const,
                  void (CommandHistory::*back)()) ORVANTA_UNDER_WRITE_LOCK {
  std::size_t const before = (history.*moved)();
  try {
    (history.*all)();
  } catch (...) {
    detail::reverseOrFail([&]() ORVANTA_UNDER_WRITE_LOCK {
      while ((history.*moved)() > before) {
        (history.*back)();
      }
    });
    throw;
  }
}

}  // namespace

MultiCommand::MultiCommand() : history_(CommandHistory::create(nullptr)) {}

MultiCommand::MultiCommand(MultiCommand const& other) = default;

MultiCommand::~MultiCommand() = default;

void MultiCommand::startOwnHistory() {
  history_ = CommandHistory::create(nullptr);
}

bool MultiCommand::execute(CommandHandler* handler) {
  history_->setHandler(handler);
  try {
    executeCommands(handler);
  } catch (...) {
    detail::reverseOrFail([this]() ORVANTA_UNDER_WRITE_LOCK { history_->undoAll(); });
    throw;
  }
  return true;
}

bool MultiCommand::unexecute(CommandHandler* handler) {
  history_->setHandler(handler);
  allOrNothing(*history_, &CommandHistory::undoAll, &CommandHistory::numRedoCommands,
               &CommandHistory::redo);
  return true;
}

bool MultiCommand::reexecute(CommandHandler* handler) {
  history_->setHandler(handler);
  allOrNothing(*history_, &CommandHistory::redoAll, &CommandHistory::numUndoCommands,
               &CommandHistory::undo);
  return true;
}

void MultiCommand::execute(std::shared_ptr<Command> command) {
  history_->execute(std::move(command));
}

std::size_t MultiCommand::numUndoCommands() const {
  return history_->numUndoCommands();
}

}  // namespace Orvanta
