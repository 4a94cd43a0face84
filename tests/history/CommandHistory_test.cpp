#include "orvanta/history/CommandHistory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/history/NullCmd.h"
#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/UpdateCollector.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/FailingAllocations.h"
#include "support/commands/RecordingCommandHandler.h"
#include "support/commands/ScriptedCommand.h"
#include "support/commands/StepCommand.h"
#include "support/project/XmlWrite.h"
#include "support/text/StreamCapture.h"
#include "support/threads/UpdateCounter.h"

// These tests call the history's runs of commands themselves, outside a command, which is what they
// test: clang's check of where the project's writer is held (see `ProjectWriter`) is off here.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wthread-safety-analysis"
#endif

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::RecordingCommandHandler;
using testing::ScriptedCommand;
using testing::StepCommand;
using testing::StreamCapture;
using testing::throwsTheVeryException;
using testing::UpdateCounter;
using testing::writeXml;
using Calls = std::vector<std::string>;
using StateException = ValueException<CommandHistoryState>;

// An entry as the tests show it: its name, a pair as "(first second)", an empty entry as "-".
std::string render(std::shared_ptr<Command const> const& entry) {
  if (entry == nullptr) {
    return "-";
  }
  if (auto pair = std::dynamic_pointer_cast<CommandPair const>(entry)) {
    return "(" + render(pair->first()) + " " + render(pair->second()) + ")";
  }
  return entry->name();
}

// Both lists: "undo a b | redo c", oldest first and in list order.
std::string lists(CommandHistory const& history) {
  std::ostringstream out;
  out << "undo";
  for (auto const& entry : history.undoCommands()) {
    out << ' ' << render(entry);
  }
  out << " | redo";
  for (auto const& entry : history.redoCommands()) {
    out << ' ' << render(entry);
  }
  return out.str();
}

// The message of the OrvantaException `action` throws.
std::string refusalMessageOf(std::function<void()> const& action) {
  try {
    action();
  } catch (OrvantaException const& e) {
    return e.what();
  }
  return "nothing thrown";
}

class CommandHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { history->attach(&updates); }
  void TearDown() override { history->detach(&updates); }

  // The lists, the transaction number and how often the history reported.
  std::string summary() const {
    return lists(*history) + " | tn " + std::to_string(history->transactionNumber()) +
           " | notified " + std::to_string(updates.count());
  }

  static std::shared_ptr<StepCommand> uncloneable(OrvTime step, std::string const& name) {
    auto command = StepCommand::create(step, name);
    command->setCloneable(false);
    return command;
  }

  RecordingCommandHandler handler;
  UpdateCounter updates;
  std::shared_ptr<CommandHistory> history = CommandHistory::create(&handler);
  std::shared_ptr<StepCommand> a = StepCommand::create(1, "a");
  std::shared_ptr<StepCommand> b = StepCommand::create(2, "b");
  std::shared_ptr<StepCommand> c = StepCommand::create(3, "c");
  std::shared_ptr<StepCommand> d = StepCommand::create(4, "d");
  std::shared_ptr<StepCommand> e = StepCommand::create(5, "e");
};

TEST_F(CommandHistoryTest, ExecuteUndoAndRedoThroughFailures) {
  EXPECT_EQ(summary(), "undo | redo | tn 0 | notified 0");
  EXPECT_TRUE(history->execute(a));
  EXPECT_EQ(summary(), "undo a | redo | tn 1 | notified 1");
  EXPECT_TRUE(history->execute(b));
  history->undo();
  EXPECT_EQ(summary(), "undo a | redo b | tn 3 | notified 3");
  EXPECT_EQ(history->nextUndoName(), "a");
  EXPECT_EQ(history->nextRedoName(), "b");

  // A command that throws is not recorded and changes nothing.
  handler.refuse("move 3", OrvantaException("refused"));
  EXPECT_EQ(refusalMessageOf([&] { history->execute(c); }), "refused");
  EXPECT_EQ(summary(), "undo a | redo b | tn 3 | notified 3");

  // A command that answers false is not recorded, keeps the redo list, and still counts.
  d->setAnswer(false);
  EXPECT_FALSE(history->execute(d));
  EXPECT_EQ(summary(), "undo a | redo b | tn 4 | notified 3");

  history->redo();
  EXPECT_EQ(summary(), "undo a b | redo | tn 5 | notified 4");

  // An entry whose unexecute (or reexecute) throws stays where it was.
  handler.refuse("move -2", OrvantaException("refused"));
  EXPECT_EQ(refusalMessageOf([&] { history->undo(); }), "refused");
  EXPECT_EQ(summary(), "undo a b | redo | tn 5 | notified 4");
  handler.accept("move -2");
  history->undo();
  EXPECT_EQ(summary(), "undo a | redo b | tn 6 | notified 5");
  handler.refuse("move 2", OrvantaException("refused"));
  EXPECT_EQ(refusalMessageOf([&] { history->redo(); }), "refused");
  EXPECT_EQ(summary(), "undo a | redo b | tn 6 | notified 5");
  handler.accept("move 2");

  history->undo();
  EXPECT_EQ(refusalMessageOf([&] { history->undo(); }), "no commands to undo");
  EXPECT_EQ(summary(), "undo | redo b a | tn 7 | notified 6");
  EXPECT_EQ(history->nextUndoName(), "");
  history->redoAll();
  EXPECT_EQ(refusalMessageOf([&] { history->redo(); }), "no commands to redo");
  EXPECT_EQ(summary(), "undo a b | redo | tn 9 | notified 8");
  EXPECT_EQ(history->nextRedoName(), "");
  EXPECT_EQ(handler.calls(), (Calls{"move 1", "move 2", "move -2", "move 4", "move 2", "move -2",
                                    "move -1", "move 1", "move 2"}));
}

// Whichever allocation of a step fails, the step either completes or leaves the lists, the
// transaction number and the handler's state as they were.
TEST_F(CommandHistoryTest, AStepThatRunsOutOfMemoryLosesNoEntry) {
  using Step = void (*)(CommandHistory&, std::shared_ptr<Command> const&);
  std::vector<std::pair<char const*, Step>> const steps{
      {"execute", [](CommandHistory& h, std::shared_ptr<Command> const& c) { h.execute(c); }},
      {"undo", [](CommandHistory& h, std::shared_ptr<Command> const&) { h.undo(); }},
      {"redo", [](CommandHistory& h, std::shared_ptr<Command> const&) { h.redo(); }},
  };
  history->execute(a);
  history->execute(b);
  history->undo();
  for (auto const& [name, step] : steps) {
    SCOPED_TRACE(name);
    for (int allowed = 0;; ++allowed) {
      // A copy's lists are exactly as long as their room, so recording an entry must allocate.
      std::unique_ptr<CommandHistory> const copy(history->clone());
      copy->setHandler(&handler);
      std::string const before = lists(*copy);
      std::uint32_t const number = copy->transactionNumber();
      OrvTime const position = handler.position();
      try {
        testing::FailingAllocations failing(allowed);
        step(*copy, c);
      } catch (std::bad_alloc const&) {
        EXPECT_EQ(lists(*copy), before) << "allocation " << allowed;
        EXPECT_EQ(copy->transactionNumber(), number);
        EXPECT_EQ(handler.position(), position);
        continue;
      }
      EXPECT_NE(lists(*copy), before);
      break;
    }
  }
}

// Each list keeps room for every entry of both, so moving entries between them (undo, redo,
// their `All` forms, a restore) needs no memory: a rollback runs however little is left.
TEST_F(CommandHistoryTest, MovingEntriesBetweenTheListsNeedsNoMemory) {
  int position = 0;
  auto const step = [&position] {
    return ScriptedCommand::create(
        [&position](CommandHandler*) {
          ++position;
          return true;
        },
        [&position](CommandHandler*) {
          --position;
          return true;
        });
  };
  auto const steps = CommandHistory::create(nullptr);
  for (int i = 0; i < 12; ++i) {
    steps->execute(step());
  }
  steps->undo();
  CommandHistoryState const saved = steps->state();
  steps->execute(step());
  ASSERT_EQ(position, 12);

  std::vector<int> positions;
  positions.reserve(5);
  int refused = 0;
  {
    testing::FailingAllocations failing(0);
    steps->restoreState(saved);
    positions.push_back(position);
    positions.push_back(static_cast<int>(steps->numRedoCommands()));
    steps->undoAll();
    positions.push_back(position);
    steps->redoAll();
    positions.push_back(position);
    steps->undo();
    steps->redo();
    positions.push_back(position);
    refused = failing.refused();
  }
  EXPECT_EQ(refused, 0);
  // The restore gave back the one undone entry, which the redo of everything performed again.
  EXPECT_EQ(positions, (std::vector<int>{11, 1, 0, 12, 12}));
}

TEST_F(CommandHistoryTest, UndoAllAndRedoAllGoOneEntryAtATime) {
  history->undoAll();
  history->redoAll();
  EXPECT_EQ(summary(), "undo | redo | tn 0 | notified 0");

  for (auto const& command : {a, b, c}) {
    history->execute(command);
  }
  history->undoAll();
  EXPECT_EQ(summary(), "undo | redo c b a | tn 6 | notified 6");
  history->redoAll();
  EXPECT_EQ(summary(), "undo a b c | redo | tn 9 | notified 9");
  EXPECT_EQ(handler.calls(), (Calls{"move 1", "move 2", "move 3", "move -3", "move -2", "move -1",
                                    "move 1", "move 2", "move 3"}));

  // A failure stops the walk; what was done stays done, the failing entry stays in place.
  handler.refuse("move -2", OrvantaException("refused"));
  EXPECT_THROW(history->undoAll(), OrvantaException);
  EXPECT_EQ(summary(), "undo a b | redo c | tn 10 | notified 10");
}

TEST_F(CommandHistoryTest, CombiningMergesTheTwoNewestEntriesInPlace) {
  history->execute(a);
  history->combineLastCommands();
  EXPECT_EQ(summary(), "undo a | redo | tn 1 | notified 1");

  history->execute(b);
  history->combineLastCommands();
  EXPECT_EQ(summary(), "undo (a b) | redo | tn 2 | notified 3");
  std::shared_ptr<Command const> merged = history->undoCommands().front();

  // The pair absorbs the next command into its second element and stays the same entry.
  history->execute(c);
  history->combineLastCommands();
  EXPECT_EQ(summary(), "undo (a (b c)) | redo | tn 3 | notified 5");
  EXPECT_EQ(history->undoCommands().front(), merged);
  EXPECT_EQ(history->nextUndoName(), "a");

  handler.clearCalls();
  history->undo();
  history->redo();
  EXPECT_EQ(handler.calls(),
            (Calls{"move -3", "move -2", "move -1", "move 1", "move 2", "move 3"}));
  EXPECT_EQ(summary(), "undo (a (b c)) | redo | tn 5 | notified 7");
}

TEST_F(CommandHistoryTest, TheUndoLimitTrimsOnExecuteAndOnSettingOnly) {
  for (auto const& command : {a, b, c, d, e}) {
    history->execute(command);
  }
  history->setUndoLimit(-3);
  EXPECT_EQ(summary(), "undo a b c d e | redo | tn 5 | notified 6");
  history->setUndoLimit(2);
  EXPECT_EQ(summary(), "undo d e | redo | tn 5 | notified 7");
  EXPECT_EQ(history->undoLimit(), 2);
  history->setUndoLimit(2);
  EXPECT_EQ(summary(), "undo d e | redo | tn 5 | notified 8");

  // Redo does not trim: after two undos and a lower limit, redoing both exceeds it.
  history->undo();
  history->undo();
  history->setUndoLimit(1);
  history->redoAll();
  EXPECT_EQ(summary(), "undo d e | redo | tn 9 | notified 13");
  history->execute(a);
  EXPECT_EQ(summary(), "undo a | redo | tn 10 | notified 14");

  // With a limit of 0 an executed command is dropped at once, but the redo list is cleared.
  history->undo();
  history->setUndoLimit(0);
  history->execute(b);
  EXPECT_EQ(summary(), "undo | redo | tn 12 | notified 17");
}

TEST_F(CommandHistoryTest, RestoringASavedStateReversesWhatRanSince) {
  history->execute(a);
  history->execute(b);
  history->undo();
  CommandHistoryState const saved = history->state();
  EXPECT_EQ(saved.undoTop(), a);
  EXPECT_EQ(saved.redoList(), std::vector<std::shared_ptr<Command>>{b});
  OrvTime const position = handler.position();

  history->execute(c);
  history->execute(d);
  handler.clearCalls();
  history->restoreState(saved);
  EXPECT_EQ(handler.calls(), (Calls{"move -4", "move -3"}));
  EXPECT_EQ(handler.position(), position);
  EXPECT_EQ(summary(), "undo a | redo b | tn 6 | notified 6");
}

TEST_F(CommandHistoryTest, RestoringTheStateOfAnEmptyHistoryDropsEveryEntry) {
  CommandHistoryState const empty = history->state();
  EXPECT_FALSE(empty.hasUndoTop());
  history->execute(a);
  history->execute(b);
  history->restoreState(empty);
  EXPECT_EQ(handler.calls(), (Calls{"move 1", "move 2", "move -2", "move -1"}));
  EXPECT_EQ(summary(), "undo | redo | tn 3 | notified 3");
  // A state made by the host with an empty top means the same.
  history->execute(c);
  history->restoreState(CommandHistoryState(nullptr, {a}));
  EXPECT_EQ(summary(), "undo | redo a | tn 5 | notified 5");
}

TEST_F(CommandHistoryTest, RestoringFindsTheNewestOccurrenceOfARepeatedCommand) {
  auto m = StepCommand::create(10, "m");
  history->execute(m);
  history->execute(d);
  history->execute(m);
  CommandHistoryState const saved = history->state();
  history->execute(e);
  handler.clearCalls();
  history->restoreState(saved);
  // Only what ran after the state was taken is reversed.
  EXPECT_EQ(handler.calls(), Calls{"move -5"});
  EXPECT_EQ(summary(), "undo m d m | redo | tn 5 | notified 5");
}

TEST_F(CommandHistoryTest, RestoringAStateWhoseTopWasUndoneSincePerformsItAgain) {
  for (auto const& command : {a, b, c}) {
    history->execute(command);
  }
  history->undo();
  CommandHistoryState const saved = history->state();
  history->undo();
  EXPECT_EQ(summary(), "undo a | redo c b | tn 5 | notified 5");
  handler.clearCalls();
  history->restoreState(saved);
  EXPECT_EQ(handler.calls(), Calls{"move 2"});
  EXPECT_EQ(summary(), "undo a b | redo c | tn 6 | notified 6");

  // Everything undone since the state, back to its top, is performed again in its order.
  CommandHistoryState const full = CommandHistoryState(c, {});
  history->redo();
  history->undoAll();
  handler.clearCalls();
  history->restoreState(full);
  EXPECT_EQ(handler.calls(), (Calls{"move 1", "move 2", "move 3"}));
  EXPECT_EQ(summary(), "undo a b c | redo | tn 11 | notified 11");
}

TEST_F(CommandHistoryTest, AStateWhoseTopLeftBothListsIsRefusedWithoutAnyChange) {
  struct Case {
    char const* what;
    std::function<void(CommandHistory&)> lose;
    char const* lists;
  };
  for (Case const& test : {
           Case{"dropped by the undo limit",
                [&](CommandHistory& h) {
                  h.setUndoLimit(1);
                  h.execute(b);
                },
                "undo b | redo"},
           Case{"replaced by a merge",
                [&](CommandHistory& h) {
                  h.execute(b);
                  h.combineLastCommands();
                },
                "undo (a b) | redo"},
       }) {
    SCOPED_TRACE(test.what);
    RecordingCommandHandler recording;
    auto h = CommandHistory::create(&recording);
    h->execute(a);
    CommandHistoryState const saved = h->state();
    test.lose(*h);
    std::uint32_t const transaction = h->transactionNumber();
    std::string const description = h->description();
    recording.clearCalls();

    StreamCapture errors(std::cerr);
    try {
      h->restoreState(saved);
      ADD_FAILURE() << "restored";
    } catch (StateException const& e) {
      EXPECT_STREQ(e.what(), "State cannot be restored, cannot find undo top");
      EXPECT_EQ(e.value().undoTop(), a);
    }
    EXPECT_EQ(errors.text(), description + "\n");
    EXPECT_EQ(lists(*h), test.lists);
    EXPECT_EQ(h->transactionNumber(), transaction);
    EXPECT_EQ(recording.calls(), Calls{});
  }
}

TEST_F(CommandHistoryTest, TheRefusalOfARestoreKeepsTheStatesCommandsAlive) {
  history->setUndoLimit(1);
  std::weak_ptr<Command> const watched = a;
  history->execute(std::exchange(a, nullptr));
  CommandHistoryState saved = history->state();
  history->execute(b);
  ASSERT_FALSE(watched.expired());

  StreamCapture errors(std::cerr);
  try {
    history->restoreState(std::exchange(saved, {}));
    ADD_FAILURE() << "restored";
  } catch (StateException const& e) {
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(e.value().undoTop(), watched.lock());
  }
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(errors.text(),
            "<CommandHistory id=\"1\"  >\n"
            " <UndoStack>\n"
            "  <StepCommand id=\"2\" step=\"2\" />\n"
            " </UndoStack>\n"
            " <RedoStack>\n"
            " </RedoStack>\n"
            "</CommandHistory>\n"
            "\n");
}

TEST_F(CommandHistoryTest, AFailureWhileRestoringKeepsTheFailedEntryAndTheRedoList) {
  history->execute(a);
  CommandHistoryState const saved = history->state();
  for (auto const& command : {b, c, d}) {
    history->execute(command);
  }
  history->undo();
  handler.refuse("move -2", OrvantaException("refused"));
  handler.clearCalls();
  EXPECT_EQ(refusalMessageOf([&] { history->restoreState(saved); }), "refused");
  EXPECT_EQ(handler.calls(), Calls{"move -3"});
  EXPECT_EQ(summary(), "undo a b | redo d | tn 5 | notified 5");
}

TEST_F(CommandHistoryTest, ObserversSeeTheOldNumberOnExecuteAndTheNewOneOtherwise) {
  std::vector<std::uint32_t> seen;
  UpdateCounter watcher([&] { seen.push_back(history->transactionNumber()); });
  history->attach(&watcher);
  history->execute(a);
  history->undo();
  history->redo();
  CommandHistoryState const saved = history->state();
  history->execute(b);
  history->restoreState(saved);
  history->detach(&watcher);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 2, 3, 3, 5}));
}

TEST_F(CommandHistoryTest, DeferredNotificationsArriveOnceAtTheEnd) {
  {
    NotifyDelay delay;
    history->execute(a);
    history->undo();
    history->redo();
    EXPECT_EQ(updates.count(), 0);
  }
  EXPECT_EQ(updates.count(), 1);
  {
    UpdateCollector::Collection collecting;
    history->undo();
    history->setUndoLimit(3);
    EXPECT_EQ(updates.count(), 1);
  }
  EXPECT_EQ(updates.count(), 2);
}

TEST_F(CommandHistoryTest, ACloneIsAnIndependentHistoryOfClonedEntries) {
  history->execute(a);
  history->execute(b);
  history->combineLastCommands();
  history->execute(c);
  history->undo();
  history->setUndoLimit(5);
  ASSERT_EQ(summary(), "undo (a b) | redo c | tn 4 | notified 6");

  std::shared_ptr<CommandHistory> copy(history->clone());
  EXPECT_EQ(copy->handler(), nullptr);
  EXPECT_EQ(copy->undoLimit(), 5);
  EXPECT_EQ(copy->transactionNumber(), 4u);
  EXPECT_EQ(lists(*copy), "undo (a b) | redo c");

  // Each entry is a new command; a pair's clone shares its two commands.
  auto copiedPair = std::dynamic_pointer_cast<CommandPair const>(copy->undoCommands().front());
  ASSERT_NE(copiedPair, nullptr);
  EXPECT_NE(copiedPair, history->undoCommands().front());
  EXPECT_EQ(copiedPair->first(), a);
  EXPECT_NE(copy->redoCommands().front(), c);

  // Changes to either leave the other alone; the copy has no observers.
  RecordingCommandHandler other;
  copy->setHandler(&other);
  copy->redo();
  copy->execute(d);
  EXPECT_EQ(other.calls(), (Calls{"move 3", "move 4"}));
  EXPECT_EQ(lists(*copy), "undo (a b) c d | redo");
  EXPECT_EQ(summary(), "undo (a b) | redo c | tn 4 | notified 6");
  history->undo();
  EXPECT_EQ(lists(*copy), "undo (a b) c d | redo");
  EXPECT_EQ(copy->transactionNumber(), 6u);
}

TEST_F(CommandHistoryTest, AnEntryThatCouldNotBeClonedIsKeptEmptyAndRefused) {
  history->execute(a);
  history->execute(uncloneable(7, "u"));
  history->execute(uncloneable(8, "v"));
  history->undo();
  std::shared_ptr<CommandHistory> copy(history->clone());
  EXPECT_EQ(lists(*copy), "undo a - | redo -");
  EXPECT_EQ(copy->nextUndoName(), "");
  EXPECT_EQ(copy->nextRedoName(), "");

  RecordingCommandHandler other;
  copy->setHandler(&other);
  for (auto const& use : std::vector<std::function<void()>>{
           [&] { copy->undo(); }, [&] { copy->undoAll(); }, [&] { copy->redo(); },
           [&] { copy->redoAll(); }, [&] { copy->combineLastCommands(); },
           [&] { copy->restoreState(CommandHistoryState()); }}) {
    EXPECT_EQ(refusalMessageOf(use), "attempting to use a null command");
    EXPECT_EQ(lists(*copy), "undo a - | redo -");
    EXPECT_EQ(copy->transactionNumber(), 4u);
  }
  EXPECT_EQ(other.calls(), Calls{});

  // A rollback to the copy's own state stops at the empty entry, which was its newest.
  CommandHistoryState const saved = copy->state();
  EXPECT_TRUE(saved.hasUndoTop());
  copy->execute(d);
  copy->restoreState(saved);
  EXPECT_EQ(other.calls(), (Calls{"move 4", "move -4"}));
  EXPECT_EQ(lists(*copy), "undo a - | redo -");

  // Its XML leaves the empty entries out.
  EXPECT_EQ(copy->description(),
            "<CommandHistory id=\"1\"  >\n"
            " <UndoStack>\n"
            "  <StepCommand id=\"2\" step=\"1\" />\n"
            " </UndoStack>\n"
            " <RedoStack>\n"
            " </RedoStack>\n"
            "</CommandHistory>\n");
}

// Once a fatal failure has left one of its steps, whichever, the history throws that very
// exception again from every member that changes its lists or runs a command, before it runs,
// changes or reports anything; it still reads and writes its lists.
TEST_F(CommandHistoryTest, AfterAFatalFailureEveryChangeIsRefusedWithIt) {
  struct Failure {
    char const* step;
    char const* refusedCall;
    std::function<void(CommandHistory&, CommandHistoryState const&)> fail;
  };
  std::vector<Failure> const failures{
      {"execute", "move 4", [&](CommandHistory& h, auto const&) { h.execute(d); }},
      {"undo", "move -2", [](CommandHistory& h, auto const&) { h.undo(); }},
      {"redo", "move 3", [](CommandHistory& h, auto const&) { h.redo(); }},
      {"undoAll", "move -1", [](CommandHistory& h, auto const&) { h.undoAll(); }},
      {"restoreState", "move -2",
       [](CommandHistory& h, CommandHistoryState const& saved) { h.restoreState(saved); }},
  };
  using Change = std::function<void(CommandHistory&, CommandHistoryState const&)>;
  std::vector<std::pair<char const*, Change>> const changes{
      {"execute", [&](CommandHistory& h, auto const&) { h.execute(e); }},
      {"undo", [](CommandHistory& h, auto const&) { h.undo(); }},
      {"redo", [](CommandHistory& h, auto const&) { h.redo(); }},
      {"undoAll", [](CommandHistory& h, auto const&) { h.undoAll(); }},
      {"redoAll", [](CommandHistory& h, auto const&) { h.redoAll(); }},
      {"combineLastCommands", [](CommandHistory& h, auto const&) { h.combineLastCommands(); }},
      {"setUndoLimit", [](CommandHistory& h, auto const&) { h.setUndoLimit(0); }},
      {"restoreState",
       [](CommandHistory& h, CommandHistoryState const& saved) { h.restoreState(saved); }},
  };
  for (Failure const& failure : failures) {
    SCOPED_TRACE(std::string("failed in ") + failure.step);
    RecordingCommandHandler recording;
    UpdateCounter reports;
    auto const h = CommandHistory::create(&recording);
    h->attach(&reports);
    h->execute(a);
    CommandHistoryState const saved = h->state();
    h->execute(b);
    h->execute(c);
    h->undo();
    recording.refuse(failure.refusedCall, OrvantaFatalException("lost"));
    std::exception_ptr fatal;
    try {
      failure.fail(*h, saved);
    } catch (OrvantaFatalException const&) {
      fatal = std::current_exception();
    }
    ASSERT_NE(fatal, nullptr);
    recording.accept(failure.refusedCall);
    recording.clearCalls();
    std::string const description = h->description();
    std::uint32_t const transaction = h->transactionNumber();
    int const reported = reports.count();

    for (auto const& [name, change] : changes) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(throwsTheVeryException<OrvantaFatalException>(fatal, [&, &run = change] {
        run(*h, saved);
      })) << "the very exception the failed step threw";
      EXPECT_EQ(h->description(), description);
      EXPECT_EQ(h->transactionNumber(), transaction);
      EXPECT_EQ(h->undoLimit(), -1);
      EXPECT_EQ(reports.count(), reported);
      EXPECT_EQ(recording.calls(), Calls{});
    }
    h->detach(&reports);
  }
}

// A fatal failure its owner met outside the history (its rollback, an update command) ends the
// history's changes alike; the first one given is the one kept.
TEST_F(CommandHistoryTest, AFatalFailureItsOwnerGivesIsKeptTheFirstOnly) {
  history->execute(a);
  EXPECT_EQ(history->fatalFailure(), nullptr);
  std::exception_ptr const first = std::make_exception_ptr(OrvantaFatalException("first"));
  history->keepFatalFailure(first);
  history->keepFatalFailure(std::make_exception_ptr(OrvantaFatalException("second")));
  EXPECT_EQ(history->fatalFailure(), first);
  EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { history->undo(); }),
            "OrvantaFatalException: first");
  EXPECT_EQ(summary(), "undo a | redo | tn 1 | notified 1");
}

// A history given its project's lock changes only on the thread that holds that lock for
// writing: elsewhere, under a read lock, or once the lock is gone, each change is refused
// before anything runs. The undo limit takes the write lock itself: the lock refuses it to a
// reader, and once the lock is gone the history refuses it like any other change.
TEST_F(CommandHistoryTest, AHistoryGivenItsProjectsLockChangesOnlyUnderItsWriteLock) {
  auto lock = std::make_shared<ReadWriteMutex>();
  history->setProjectLock(lock);
  {
    ReadWriteMutex::ScopedWriteLock const writing(*lock);
    history->execute(a);
    history->execute(b);
    history->execute(c);
    history->undo();
  }
  CommandHistoryState const saved = history->state();
  handler.clearCalls();
  std::vector<std::pair<char const*, std::function<void()>>> const changes{
      {"execute", [&] { history->execute(d); }},
      {"undo", [&] { history->undo(); }},
      {"redo", [&] { history->redo(); }},
      {"undoAll", [&] { history->undoAll(); }},
      {"redoAll", [&] { history->redoAll(); }},
      {"combineLastCommands", [&] { history->combineLastCommands(); }},
      {"restoreState", [&] { history->restoreState(saved); }},
  };
  std::string const before = "undo a b | redo c | tn 4 | notified 4";
  auto const expectAllRefused = [&] {
    for (auto const& [name, change] : changes) {
      SCOPED_TRACE(name);
      EXPECT_EQ(exactRefusal<OrvantaException>(change),
                "history change requested without holding the project's write lock");
      EXPECT_EQ(summary(), before);
      EXPECT_EQ(history->undoLimit(), -1);
      EXPECT_EQ(handler.calls(), Calls{});
    }
  };
  {
    SCOPED_TRACE("without a lock");
    expectAllRefused();
  }
  {
    SCOPED_TRACE("under a read lock");
    ReadWriteMutex::ScopedReadLock const reading(*lock);
    expectAllRefused();
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { history->setUndoLimit(0); }),
              "write lock requested while holding a read lock");
    EXPECT_EQ(summary(), before);
    EXPECT_EQ(history->undoLimit(), -1);
  }
  {
    ReadWriteMutex::ScopedWriteLock const writing(*lock);
    history->combineLastCommands();
    EXPECT_EQ(summary(), "undo (a b) | redo c | tn 4 | notified 5");
  }
  history->setUndoLimit(0);
  EXPECT_EQ(summary(), "undo | redo c | tn 4 | notified 6");
  EXPECT_EQ(history->undoLimit(), 0);
  {
    SCOPED_TRACE("once the lock is gone");
    lock.reset();
    std::string const limited = summary();
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { history->combineLastCommands(); }),
              "history change requested without holding the project's write lock");
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { history->setUndoLimit(1); }),
              "history change requested without holding the project's write lock");
    EXPECT_EQ(summary(), limited);
    EXPECT_EQ(history->undoLimit(), 0);
  }
}

TEST_F(CommandHistoryTest, AMissingCommandIsRefused) {
  EXPECT_EQ(refusalMessageOf([&] { history->execute(nullptr); }),
            "attempting to use a null command");
  EXPECT_EQ(summary(), "undo | redo | tn 0 | notified 0");
}

TEST_F(CommandHistoryTest, WritesBothStacksAndDescribesItselfAfresh) {
  EXPECT_EQ(writeXml(*history),
            "<CommandHistory id=\"1\"  >\n"
            " <UndoStack>\n"
            " </UndoStack>\n"
            " <RedoStack>\n"
            " </RedoStack>\n"
            "</CommandHistory>\n");

  history->execute(a);
  history->execute(CommandPair::create(b, NullCmd::create()));
  history->execute(c);
  history->execute(d);
  history->undo();
  history->undo();
  std::string const expected =
      "<CommandHistory id=\"1\"  >\n"
      " <UndoStack>\n"
      "  <StepCommand id=\"2\" step=\"1\" />\n"
      "  <CommandPair id=\"3\"  >\n"
      "   <Command1>\n"
      "    <StepCommand id=\"4\" step=\"2\" />\n"
      "   </Command1>\n"
      "   <Command2>\n"
      "    <NullCmd id=\"5\"  />\n"
      "   </Command2>\n"
      "  </CommandPair>\n"
      " </UndoStack>\n"
      " <RedoStack>\n"
      "  <StepCommand id=\"6\" step=\"4\" />\n"
      "  <StepCommand id=\"7\" step=\"3\" />\n"
      " </RedoStack>\n"
      "</CommandHistory>\n";
  EXPECT_EQ(writeXml(*history), expected);
  EXPECT_EQ(history->description(), expected);
  EXPECT_EQ(history->description(), expected);
}

// The undo limit takes its project's write lock and keeps that lock alive while it writes: when
// another thread lets go of the lock's last other owner meanwhile (its project going), the lock
// ends only once the setter has let go of its write lock, on the setter's thread. The owners end
// the lock through a deleter that keeps its memory until the test ends, so that a lock ended too
// early shows as a failed expectation rather than as a write into freed memory.
TEST_F(CommandHistoryTest, AnUndoLimitSetWhileTheLocksLastOwnerGoesKeepsTheLockUntilItsWriteEnds) {
  std::unique_ptr<ReadWriteMutex> ended;
  std::thread::id endedOn;
  std::shared_ptr<ReadWriteMutex> owner(new ReadWriteMutex(), [&](ReadWriteMutex* lock) {
    ended.reset(lock);
    endedOn = std::this_thread::get_id();
  });
  ReadWriteMutex const* const lock = owner.get();
  history->setProjectLock(owner);
  {
    ReadWriteMutex::ScopedWriteLock const writing(*owner);
    history->execute(a);
    history->execute(b);
  }
  bool writing = false;
  UpdateCounter letsGo([&] {
    writing = lock->writeLockedByThisThread();
    std::jthread([&] { owner.reset(); }).join();
    EXPECT_EQ(ended.get(), nullptr) << "the lock ended under the undo limit's write";
  });
  history->attach(&letsGo);
  history->setUndoLimit(1);
  history->detach(&letsGo);
  EXPECT_TRUE(writing) << "the undo limit reported outside its write lock";
  EXPECT_EQ(ended.get(), lock) << "the lock outlived its last owner";
  EXPECT_EQ(endedOn, std::this_thread::get_id()) << "the setter was not the lock's last owner";
  EXPECT_EQ(summary(), "undo b | redo | tn 2 | notified 3");
}

}  // namespace
}  // namespace Orvanta
