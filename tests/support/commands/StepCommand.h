#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/Command.h"

namespace Orvanta::testing {

// The smallest real command: `execute` moves by its step through the handler (a
// `RecordingCommandHandler` logs "move 3" and adds 3 to its position), `unexecute` moves back
// ("move -3"), and `reexecute` is `Command`'s default. Written as `<StepCommand id="1" step="3"
// />`. Its clone copies the step, the answer and the name, unless it was made uncloneable.
class StepCommand : public Command {
 public:
  explicit StepCommand(OrvTime step);
  static std::shared_ptr<StepCommand> create(OrvTime step, std::string const& name = {});

  OrvTime step() const { return step_; }
  // What `execute` answers once it moved; true unless set.
  void setAnswer(bool answer) { answer_ = answer; }
  // When false, `clone` returns a null pointer, as for a command that cannot be cloned.
  void setCloneable(bool cloneable) { cloneable_ = cloneable; }
  // How many times `execute` completed (the default `reexecute` included).
  int executions() const { return executions_; }

  std::string description() const override;
  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  [[nodiscard]] StepCommand* clone() const override;

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  StepCommand(StepCommand const& other) = default;

  OrvTime step_;
  bool answer_ = true;
  bool cloneable_ = true;
  int executions_ = 0;
};

}  // namespace Orvanta::testing
