/*
 * Moves a handler forward by a fixed step and back again, counting only the forward moves, with
 * its answer and its cloning under the test's control.
 */
#include "support/commands/StepCommand.h"

#include <ostream>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta::testing {

StepCommand::StepCommand(OrvTime step) : step_(step) {}

std::shared_ptr<StepCommand> StepCommand::create(OrvTime step, std::string const& name) {
  auto command = std::make_shared<StepCommand>(step);
  command->setName(name);
  return command;
}

std::string StepCommand::description() const {
  return {};
}

bool StepCommand::execute(CommandHandler* handler) {
  handler->move(nullptr, nullptr, step_);
  ++executions_;
  // A false answer does not take the move back: the position and the count have already changed.
  return answer_;
}

bool StepCommand::unexecute(CommandHandler* handler) {
  handler->move(nullptr, nullptr, -step_);
  return true;
}

StepCommand* StepCommand::clone() const {
  // The memberwise copy takes the execution count along, so the clone of a command executed twice
  // starts at 2.
  return cloneable_ ? new StepCommand(*this) : nullptr;
}

void StepCommand::xmlName(XMLOptions& options) const {
  options.outStream() << "StepCommand";
}

void StepCommand::xmlAttributes(XMLOptions& options) const {
  options.outStream() << "step=\"" << step_ << '"';
}

void StepCommand::xmlBody(XMLOptions&, int) const {}

}  // namespace Orvanta::testing
