#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Two commands performed in order and reversed in reverse order: what two commands merge into
// when neither knows a better merge. A pair absorbs every later command into its second
// element.
//
// A pair missing either command refuses to run or merge: `execute`, `unexecute`, `reexecute`
// and `combine` throw `OrvantaException` "attempting to use a null command" before any change.
//
// When taking back the half already done throws in turn, the pair may be left half done: it
// throws `OrvantaFatalException` "Error occurred restoring command state after exception thrown
// during project execution" instead of the first failure.
//
// Made by `create(first, second)`; empty description.
class ORVANTA_EXPORT CommandPair : public CommandBase<CommandPair, Command> {
 public:
  static constexpr char kXmlName[] = "CommandPair";

  CommandPair(std::shared_ptr<Command> first, std::shared_ptr<Command> second);

  std::shared_ptr<Command> const& first() const { return first_; }
  std::shared_ptr<Command> const& second() const { return second_; }

  // The first command, then the second; their results are ignored and the pair answers true.
  // When the second throws, whatever it throws, the first is reversed with `unexecute` before
  // the exception passes on, so a pair that fails has changed nothing.
  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  // The same with `reexecute` in place of `execute`.
  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  // Reverses the second command, then the first; answers true. When reversing the first
  // throws, the second is performed again with `reexecute` before the exception passes on.
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

  // Replaces the second command by its merge with `other` and returns this pair itself.
  std::shared_ptr<Command> combine(std::shared_ptr<Command> other) override;

  // The pair's own name when set, else the first command's, else the second's.
  std::string name() const override;

  // No attributes, and a body of "<Command1>" holding the first command's element one level
  // deeper, then "<Command2>" holding the second's: never the short form.
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  using Step = bool (Command::*)(CommandHandler*);

  // Throws unless both commands are set.
  void requireBoth() const;
  // Runs `step` of `next`; when it throws, runs `reverse` of `done` and rethrows (or throws
  // the fatal error when `reverse` throws too).
  static void runOrUndo(Command& next, Step step, Command& done, Step reverse,
                        CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK;

  std::shared_ptr<Command> first_;
  std::shared_ptr<Command> second_;
};

}  // namespace Orvanta
