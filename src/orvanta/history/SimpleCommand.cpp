/*
 * Runs a hook and answers true, so a hook can signal failure only by throwing.
 */
#include "orvanta/history/SimpleCommand.h"

namespace Orvanta {

SimpleCommand::SimpleCommand() = default;

SimpleCommand::SimpleCommand(SimpleCommand const& other) = default;

SimpleCommand::~SimpleCommand() = default;

bool SimpleCommand::execute(CommandHandler* handler) {
  // The hook takes a reference, so `handler` must not be null.
  perform(*handler);
  return true;
}

bool SimpleCommand::unexecute(CommandHandler* handler) {
  reverse(*handler);
  return true;
}

}  // namespace Orvanta
