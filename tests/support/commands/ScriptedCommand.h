#pragma once

#include <functional>
#include <memory>
#include <string>

#include "orvanta/history/Command.h"
#include "orvanta/history/UpdateCommand.h"

namespace Orvanta::testing {

// A command whose `execute` and `unexecute` are given as functions of the handler; `execute`
// answers what its function answers, `unexecute` does nothing unless given. For tests that run
// commands through a project. Written as `<ScriptedCommand id="1"  />`; its clone shares the
// functions.
//
//   auto command = ScriptedCommand::create([&](CommandHandler* handler) {
//     handler->newMixer("main");
//     return true;
//   });
class ScriptedCommand : public Command {
 public:
  using Step = std::function<bool(CommandHandler*)>;

  static std::shared_ptr<ScriptedCommand> create(Step execute, Step unexecute = {});

  ScriptedCommand(Step execute, Step unexecute);

  std::string description() const override;
  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  [[nodiscard]] ScriptedCommand* clone() const override;

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  ScriptedCommand(ScriptedCommand const& other) = default;

  Step execute_;
  Step unexecute_;
};

// An update command that runs a function of the handler. Written as
// `<ScriptedUpdate id="1"  />`.
class ScriptedUpdate : public UpdateCommand {
 public:
  using Update = std::function<void(CommandHandler*)>;

  static std::shared_ptr<ScriptedUpdate> create(Update update);

  explicit ScriptedUpdate(Update update);

  std::string description() const override;
  [[nodiscard]] ScriptedUpdate* clone() const override;

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  bool performUpdate(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  ScriptedUpdate(ScriptedUpdate const& other) = default;

  Update update_;
};

}  // namespace Orvanta::testing
