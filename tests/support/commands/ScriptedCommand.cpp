/*
 * Lets a test supply the body of a command or update as a function, while the class fills in the
 * rest of the command interface. Execution hands the handler straight to the stored function.
 * Descriptions, XML attributes and bodies are empty, so only the element name tells the two kinds
 * apart in a document.
 */
#include "support/commands/ScriptedCommand.h"

#include <ostream>
#include <utility>

#include "orvanta/model/XMLOptions.h"

namespace Orvanta::testing {

std::shared_ptr<ScriptedCommand> ScriptedCommand::create(Step execute, Step unexecute) {
  return std::make_shared<ScriptedCommand>(std::move(execute), std::move(unexecute));
}

ScriptedCommand::ScriptedCommand(Step execute, Step unexecute)
    : execute_(std::move(execute)), unexecute_(std::move(unexecute)) {}

std::string ScriptedCommand::description() const {
  return {};
}

bool ScriptedCommand::execute(CommandHandler* handler) {
  return execute_(handler);
}

bool ScriptedCommand::unexecute(CommandHandler* handler) {
  // Without an undo function the undo still counts as successful, though it changes nothing.
  return unexecute_ ? unexecute_(handler) : true;
}

ScriptedCommand* ScriptedCommand::clone() const {
  // Copies the functions with their captures; whatever they capture by reference or shared pointer
  // is common to both commands. The copy constructor is private, hence the plain new, and the
  // caller must take ownership.
  return new ScriptedCommand(*this);
}

void ScriptedCommand::xmlName(XMLOptions& options) const {
  options.outStream() << "ScriptedCommand";
}

void ScriptedCommand::xmlAttributes(XMLOptions&) const {}

void ScriptedCommand::xmlBody(XMLOptions&, int) const {}

std::shared_ptr<ScriptedUpdate> ScriptedUpdate::create(Update update) {
  return std::make_shared<ScriptedUpdate>(std::move(update));
}

ScriptedUpdate::ScriptedUpdate(Update update) : update_(std::move(update)) {}

std::string ScriptedUpdate::description() const {
  return {};
}

ScriptedUpdate* ScriptedUpdate::clone() const {
  return new ScriptedUpdate(*this);
}

void ScriptedUpdate::xmlName(XMLOptions& options) const {
  options.outStream() << "ScriptedUpdate";
}

void ScriptedUpdate::xmlAttributes(XMLOptions&) const {}

void ScriptedUpdate::xmlBody(XMLOptions&, int) const {}

bool ScriptedUpdate::performUpdate(CommandHandler* handler) {
  // The function returns nothing, so it can report failure only by throwing.
  update_(handler);
  return true;
}

}  // namespace Orvanta::testing
