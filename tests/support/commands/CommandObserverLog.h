#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/project/CommandObserver.h"

namespace Orvanta::testing {

// A command observer that logs what it hears, in order, into a shared list of lines (so that
// other recorders of a test can write into the same list): "begin" followed by " command"
// when the command is set or " null" otherwise, "end", "restored", "failed". Each line is
// prefixed with the observer's name and a blank when it has one. `onEvent`, when given, runs
// after each line is logged, with the line.
class CommandObserverLog : public CommandObserver {
 public:
  explicit CommandObserverLog(
      std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>(),
      std::string name = {});

  std::vector<std::string> const& lines() const { return *log_; }
  std::shared_ptr<std::vector<std::string>> const& log() const { return log_; }
  // The command `beginCommand` was last given.
  std::shared_ptr<Command> const& lastCommand() const { return lastCommand_; }
  void onEvent(std::function<void(std::string const&)> action) { onEvent_ = std::move(action); }

  void beginCommand(std::shared_ptr<Command> command) override;
  void endCommand() override;
  void commandStateRestored() override;
  void commandFailed() override;

 private:
  void record(std::string const& line);

  std::shared_ptr<std::vector<std::string>> log_;
  std::string name_;
  std::shared_ptr<Command> lastCommand_;
  std::function<void(std::string const&)> onEvent_;
};

}  // namespace Orvanta::testing
