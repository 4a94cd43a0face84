/*
 * Drives a composite command whose members are performed while it runs, and checks the handler's
 * calls and position and the composite's undo count after success, refusal, undo and redo.
 * ScriptedComposite hands its steps one at a time to the inherited execute(step), which records
 * those that answer true. Undo walks that record backwards and redo forwards, neither running
 * executeCommands again. Refusals set on the handler make one chosen move throw; a refused move
 * does not appear in the call list, so the lists hold only moves that took effect.
 */
#include "orvanta/history/MultiCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/XMLOptions.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/RecordingCommandHandler.h"
#include "support/commands/StepCommand.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::RecordingCommandHandler;
using testing::StepCommand;
using Calls = std::vector<std::string>;

// A composite whose executeCommands performs the given sub-commands in order, then throws the
// integer 7 when told to (an exception outside the standard hierarchy).
class ScriptedComposite : public MultiCommand {
 public:
  // The steps are not checked here: a null one is kept and is met only when the run reaches it.
  explicit ScriptedComposite(std::vector<std::shared_ptr<Command>> steps)
      : steps_(std::move(steps)) {}

  void throwAtEnd() { throwAtEnd_ = true; }
  int runs() const { return runs_; }
  CommandHandler const* lastHandler() const { return lastHandler_; }

  std::string description() const override { return {}; }
  // The copy constructor is private, so outside code copies through clone, and the caller owns the
  // raw pointer it gets.
  [[nodiscard]] ScriptedComposite* clone() const override { return new ScriptedComposite(*this); }
  void xmlName(XMLOptions& options) const override { options.outStream() << "ScriptedComposite"; }
  void xmlAttributes(XMLOptions&) const override {}
  void xmlBody(XMLOptions&, int) const override {}

 protected:
  // The run is counted before any step, so one that throws counts too. An exception from a step
  // leaves the loop at once and later steps are never tried.
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override {
    ++runs_;
    lastHandler_ = handler;
    for (auto const& step : steps_) {
      // The inherited one-argument form, which performs the member and records it for undo;
      // calling the step's own execute(handler) would leave nothing to roll back.
      execute(step);
    }
    if (throwAtEnd_) {
      // An int does not derive from std::exception, so a rollback that caught only that type would
      // miss it.
      throw 7;
    }
  }

 private:
  ScriptedComposite(ScriptedComposite const& other) = default;

  std::vector<std::shared_ptr<Command>> steps_;
  bool throwAtEnd_ = false;
  int runs_ = 0;
  // Not owned; kept to compare addresses.
  CommandHandler const* lastHandler_ = nullptr;
};

class MultiCommandTest : public ::testing::Test {
 protected:
  // Makes a fresh command for each offset, in order: {1, 2} performs "move 1", then "move 2".
  std::vector<std::shared_ptr<Command>> steps(std::vector<int> const& offsets) {
    std::vector<std::shared_ptr<Command>> made;
    for (int offset : offsets) {
      made.push_back(StepCommand::create(offset));
    }
    return made;
  }

  RecordingCommandHandler handler;
  // Declared after the handler whose address it is given, so the history member is destroyed
  // first.
  std::shared_ptr<CommandHistory> history = CommandHistory::create(&handler);
};

TEST_F(MultiCommandTest, AFailingMemberRollsBackWhatRanNewestFirst) {
  ProjectWriter::Claim const writer;
  // The position reaches 1 + 2 + 3 = 6 before the fourth move is refused; taking back 3, 2 and 1
  // returns it to 0. The refusal itself must come out, not the fatal error.
  handler.refuse("move 4", TypeException("refused"));
  auto composite = std::make_shared<ScriptedComposite>(steps({1, 2, 3, 4}));
  EXPECT_THROW(history->execute(composite), TypeException);
  EXPECT_EQ(handler.calls(),
            (Calls{"move 1", "move 2", "move 3", "move -3", "move -2", "move -1"}));
  EXPECT_EQ(handler.position(), 0);
  EXPECT_EQ(composite->numUndoCommands(), 0u);
  // The outer history records nothing.
  EXPECT_EQ(history->numUndoCommands(), 0u);
  EXPECT_EQ(history->transactionNumber(), 0u);
}

TEST_F(MultiCommandTest, AnyExceptionRollsBack) {
  ProjectWriter::Claim const writer;
  {
    RecordingCommandHandler refusing;
    refusing.refuse("move 3", std::runtime_error("refused"));
    ScriptedComposite composite(steps({1, 2, 3}));
    EXPECT_THROW(composite.execute(&refusing), std::runtime_error);
    EXPECT_EQ(refusing.calls(), (Calls{"move 1", "move 2", "move -2", "move -1"}));
  }
  {
    RecordingCommandHandler plain;
    ScriptedComposite composite(steps({1, 2, 3}));
    // All three members have succeeded when this throws, so the rollback has to cover the whole
    // record and not just the members before a failing one.
    composite.throwAtEnd();
    EXPECT_THROW(composite.execute(&plain), int);
    EXPECT_EQ(plain.calls(),
              (Calls{"move 1", "move 2", "move 3", "move -3", "move -2", "move -1"}));
    EXPECT_EQ(composite.numUndoCommands(), 0u);
  }
}

// A member that fails to undo (redo) leaves the composite as it was: the members already
// undone (redone) are redone (undone) again.
TEST_F(MultiCommandTest, UndoAndRedoAreAllOrNothing) {
  ProjectWriter::Claim const writer;
  RecordingCommandHandler refusing;
  ScriptedComposite composite(steps({1, 2, 3}));
  composite.execute(&refusing);
  refusing.clearCalls();
  // Undo goes from 6 to 3 to 1, then is refused; redoing 2 and 3 brings the position back to 6
  // with all three members still recorded for undo.
  refusing.refuse("move -1", std::bad_alloc());
  EXPECT_THROW(composite.unexecute(&refusing), std::bad_alloc);
  EXPECT_EQ(refusing.calls(), (Calls{"move -3", "move -2", "move 2", "move 3"}));
  EXPECT_EQ(refusing.position(), 6);
  EXPECT_EQ(composite.numUndoCommands(), 3u);

  // With the refusal lifted, the same composite undoes fully, which gives the redo below a start
  // at 0. That redo reaches 3, is refused at "move 3", and steps back through 1 to 0.
  refusing.accept("move -1");
  composite.unexecute(&refusing);
  refusing.clearCalls();
  refusing.refuse("move 3", std::runtime_error("refused"));
  EXPECT_THROW(composite.reexecute(&refusing), std::runtime_error);
  EXPECT_EQ(refusing.calls(), (Calls{"move 1", "move 2", "move -2", "move -1"}));
  EXPECT_EQ(refusing.position(), 0);
  EXPECT_EQ(composite.numUndoCommands(), 0u);
}

// When taking back what ran fails too, the composite is left part done and says so with the
// fatal error.
TEST_F(MultiCommandTest, ARollbackThatFailsTooIsFatal) {
  ProjectWriter::Claim const writer;
  std::string const fatal =
      "OrvantaFatalException: Error occurred restoring command state after exception thrown "
      "during project execution";
  {
    SCOPED_TRACE("execute");
    RecordingCommandHandler refusing;
    refusing.refuse("move 3", std::bad_alloc());
    // The rollback runs newest first, so "move -2" succeeds before this one is refused, leaving
    // the position at 1.
    refusing.refuse("move -1", TypeException("refused"));
    ScriptedComposite composite(steps({1, 2, 3}));
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] {
                // Taken while the test's own claim is still held, so this relies on claims nesting
                // on one thread.
                ProjectWriter::Claim const writer;
                composite.execute(&refusing);
              }),
              fatal);
    EXPECT_EQ(refusing.calls(), (Calls{"move 1", "move 2", "move -2"}));
  }
  {
    SCOPED_TRACE("unexecute");
    RecordingCommandHandler refusing;
    ScriptedComposite composite(steps({1, 2, 3}));
    composite.execute(&refusing);
    refusing.clearCalls();
    refusing.refuse("move -1", std::bad_alloc());
    // The members undone are 3 and 2, and the last undone is redone first. Its refusal ends the
    // rollback, so "move 3" is never tried.
    refusing.refuse("move 2", TypeException("refused"));
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] {
                ProjectWriter::Claim const writer;
                composite.unexecute(&refusing);
              }),
              fatal);
    EXPECT_EQ(refusing.calls(), (Calls{"move -3", "move -2"}));
  }
  {
    SCOPED_TRACE("reexecute");
    RecordingCommandHandler refusing;
    ScriptedComposite composite(steps({1, 2, 3}));
    composite.execute(&refusing);
    composite.unexecute(&refusing);
    refusing.clearCalls();
    refusing.refuse("move 3", std::bad_alloc());
    // Here the members redone are 1 and 2: 2 is taken back, then 1 is refused.
    refusing.refuse("move -1", TypeException("refused"));
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] {
                ProjectWriter::Claim const writer;
                composite.reexecute(&refusing);
              }),
              fatal);
    EXPECT_EQ(refusing.calls(), (Calls{"move 1", "move 2", "move -2"}));
  }
}

TEST_F(MultiCommandTest, UndoAndRedoReplayTheRecordedMembersWithoutChoosingAgain) {
  ProjectWriter::Claim const writer;
  auto members = steps({1, 2, 3});
  auto composite = std::make_shared<ScriptedComposite>(members);
  EXPECT_TRUE(history->execute(composite));
  EXPECT_EQ(composite->lastHandler(), &handler);
  history->undo();
  history->redo();
  EXPECT_EQ(handler.calls(), (Calls{"move 1", "move 2", "move 3", "move -3", "move -2", "move -1",
                                    "move 1", "move 2", "move 3"}));
  EXPECT_EQ(composite->runs(), 1);
  EXPECT_EQ(composite->numUndoCommands(), 3u);
  // One execution from the first run and one from the redo, since a step's reexecute executes it
  // again; the undo does not count. The composite's own run count stays at 1.
  for (auto const& member : members) {
    EXPECT_EQ(std::static_pointer_cast<StepCommand>(member)->executions(), 2);
  }
}

TEST_F(MultiCommandTest, AMemberAnsweringFalseIsNeitherRecordedNorReversed) {
  ProjectWriter::Claim const writer;
  auto members = steps({1, 2, 3});
  // The second member still moves; its answer only keeps it out of the record. Undo therefore
  // takes back 3 and 1 of the 6, and the 2 stays.
  std::static_pointer_cast<StepCommand>(members[1])->setAnswer(false);
  ScriptedComposite composite(members);
  composite.execute(&handler);
  EXPECT_EQ(composite.numUndoCommands(), 2u);
  composite.unexecute(&handler);
  EXPECT_EQ(handler.calls(), (Calls{"move 1", "move 2", "move 3", "move -3", "move -1"}));
}

TEST_F(MultiCommandTest, RunningAgainAppendsAndClearsWhatWasUndone) {
  ProjectWriter::Claim const writer;
  ScriptedComposite composite(steps({1, 2}));
  composite.execute(&handler);
  // Running twice without an undo between adds to the record: 2 + 2 = 4.
  composite.execute(&handler);
  EXPECT_EQ(composite.numUndoCommands(), 4u);
  // Moves all four members to the redo side, where the next run drops them and records its own
  // two.
  composite.unexecute(&handler);
  composite.execute(&handler);
  EXPECT_EQ(composite.numUndoCommands(), 2u);
  handler.clearCalls();
  // Nothing is left to redo: the undone members were cleared by the first new one.
  composite.reexecute(&handler);
  EXPECT_EQ(handler.calls(), Calls{});
  EXPECT_EQ(composite.runs(), 3);
}

TEST_F(MultiCommandTest, ACopySharesTheRecordedMembers) {
  ProjectWriter::Claim const writer;
  ScriptedComposite composite(steps({1, 2}));
  composite.setName("composite");
  composite.execute(&handler);
  std::unique_ptr<ScriptedComposite> copy(composite.clone());
  EXPECT_EQ(copy->name(), "composite");
  EXPECT_EQ(copy->numUndoCommands(), 2u);
  RecordingCommandHandler other;
  // Undoing through the copy also empties the original's undo count, so the two share the record
  // itself and not just the members. The calls go to the handler passed here, not to the one that
  // executed.
  copy->unexecute(&other);
  EXPECT_EQ(other.calls(), (Calls{"move -2", "move -1"}));
  EXPECT_EQ(composite.numUndoCommands(), 0u);
}

TEST_F(MultiCommandTest, AMissingMemberIsRefusedAndWhatRanIsRolledBack) {
  ProjectWriter::Claim const writer;
  // The null comes second so that one member has already run: refusing it must roll back like any
  // other failure.
  ScriptedComposite composite({StepCommand::create(1), nullptr});
  try {
    composite.execute(&handler);
    ADD_FAILURE() << "not refused";
  } catch (OrvantaException const& e) {
    EXPECT_STREQ(e.what(), "attempting to use a null command");
  }
  EXPECT_EQ(handler.calls(), (Calls{"move 1", "move -1"}));
}

}  // namespace
}  // namespace Orvanta
