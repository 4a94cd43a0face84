/*
 * Runs two commands as one step. Each run method checks that both are set, performs one half
 * directly, then hands the other to `runOrUndo`, which takes the finished half back if the other
 * throws. The halves' boolean answers are dropped, so only an exception counts as failure.
 */
#include "orvanta/history/CommandPair.h"

#include <string>
#include <string_view>
#include <utility>

#include "orvanta/history/detail/FailedRollback.h"
#include "orvanta/history/detail/RequireCommand.h"
#include "orvanta/model/XmlElement.h"

namespace Orvanta {

CommandPair::CommandPair(std::shared_ptr<Command> first, std::shared_ptr<Command> second)
    : first_(std::move(first)), second_(std::move(second)) {}

bool CommandPair::execute(CommandHandler* handler) {
  requireBoth();
  first_->execute(handler);
  runOrUndo(*second_, &Command::execute, *first_, &Command::unexecute, handler);
  return true;
}

bool CommandPair::reexecute(CommandHandler* handler) {
  requireBoth();
  first_->reexecute(handler);
  runOrUndo(*second_, &Command::reexecute, *first_, &Command::unexecute, handler);
  return true;
}

bool CommandPair::unexecute(CommandHandler* handler) {
  requireBoth();
  // Stands outside `runOrUndo` because the first command has not been touched yet: if this throws,
  // there is no finished half to take back.
  second_->unexecute(handler);
  runOrUndo(*first_, &Command::unexecute, *second_, &Command::reexecute, handler);
  return true;
}

void CommandPair::runOrUndo(Command& next, Step step, Command& done, Step reverse,
                            CommandHandler* handler) {
  try {
    (next.*step)(handler);
  } catch (...) {
    // Whatever the failure, the half already done is reversed: the pair changes all or nothing.
    detail::reverseOrFail([&]() ORVANTA_UNDER_WRITE_LOCK { (done.*reverse)(handler); });
    // Reached only when the reversal succeeded; rethrows the exception that `step` raised.
    throw;
  }
}

std::shared_ptr<Command> CommandPair::combine(std::shared_ptr<Command> other) {
  requireBoth();
  std::shared_ptr<Command> self = shared_from_this();
  // Merging C into a pair (A, B) leaves (A, B.combine(C)). If that call throws, the assignment
  // does not happen and `second_` still points to B.
  second_ = second_->combine(std::move(other));
  return self;
}

std::string CommandPair::name() const {
  std::string own = Command::name();
  if (!own.empty()) {
    return own;
  }
  std::string firstName = first_ != nullptr ? first_->name() : std::string();
  if (!firstName.empty()) {
    return firstName;
  }
  return second_ != nullptr ? second_->name() : std::string();
}

void CommandPair::xmlBody(XMLOptions& options, int indentation) const {
  auto const writePart = [&](std::string_view element, Command const* command) {
    XmlElement part(options, indentation, element);
    // Called before the null test, so a missing command still gets its element.
    int const inner = part.body();
    if (command != nullptr) {
      command->toXML(options, inner, std::string());
    }
  };
  writePart("Command1", first_.get());
  writePart("Command2", second_.get());
}

void CommandPair::requireBoth() const {
  detail::requireCommand(first_.get());
  detail::requireCommand(second_.get());
}

}  // namespace Orvanta
