/*
 * Drives a project both as the runner of commands (execute, undo, redo, restoring a state) and as
 * the handler whose edit primitives commands call. The command tests script small commands and
 * updates that write into one log together with the observers, so a single list of lines proves
 * the order of running, notifying, updating and rolling back. The lifetime tests let go of the
 * project in the middle of a step or under a reader. The handler tests compare the written XML
 * before and after a refusal, so that a partial change shows up as different text.
 */
#include "orvanta/project/InternalProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <boost/rational.hpp>
#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/clipboard/ClipBoard.h"
#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/nodes/VectorNodeChildCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/foundation/AddRemoveException.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Callout.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/project/CommandObserver.h"
#include "orvanta/project/DefaultEdgeModCommandHandler.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeAttribute.h"
#include "support/commands/CommandObserverLog.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/FailingAllocations.h"
#include "support/commands/ScriptedCommand.h"
#include "support/media/FakeClip.h"
#include "support/media/NestedGroups.h"
#include "support/media/StatsSource.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/XmlWrite.h"
#include "support/threads/ReaderThread.h"
#include "support/threads/Signal.h"
#include "support/threads/UpdateCounter.h"
#include "support/threads/WriterThread.h"
#include "support/timeline/NewTimelineXml.h"
#include "support/vector/TreesHoldingTheirs.h"

// These tests call the handler's primitives themselves, outside a command, which is what they
// test: clang's check of where the project's writer is held (see `ProjectWriter`) is off here.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wthread-safety-analysis"
#endif

namespace Orvanta {
namespace {

using testing::CommandObserverLog;
using testing::eventually;
using testing::exactRefusal;
using testing::FakeClip;
using testing::FakeEffect;
using testing::kNewTimelineElement;
using testing::NestedGroups;
using testing::nestedGroups;
using testing::ReaderThread;
using testing::ScriptedCommand;
using testing::ScriptedUpdate;
using testing::throwsTheVeryException;
using testing::TreesHoldingTheirs;
using testing::UpdateCounter;
using testing::WriterThread;
using testing::writeXml;

// Hands out the one strong reference to the project. The lifetime tests depend on that: they reset
// it and expect the project to be destroyed.
std::shared_ptr<InternalProject> newProject() {
  return InternalProject::create(UnsignedRational(30, 1));
}

// A command that registers a generic mixer under `name`, and takes it off again on undo.
std::shared_ptr<ScriptedCommand> newMixerCommand(std::string const& name) {
  // A slot shared by the two lambdas, which are stored separately. A redo runs the first lambda
  // again and overwrites the slot with the new mixer, so the next undo removes the mixer that is
  // registered now and not the one from the first run.
  auto made = std::make_shared<std::shared_ptr<Mixer>>();
  return ScriptedCommand::create(
      [name, made](CommandHandler* handler) {
        *made = handler->newMixer(name);
        return true;
      },
      [made](CommandHandler* handler) {
        handler->removeMixer(*made);
        return true;
      });
}

TEST(ProjectCreate, MakesTheEditRateInLowestTerms) {
  // 60/2 has the common divisor 2 and becomes 30/1; 0/7 becomes 0/1. 30000/1001 has no common
  // divisor and stays as given.
  EXPECT_EQ(Project::create(60, 2)->editRate(), UnsignedRational(30, 1));
  EXPECT_EQ(Project::create(0, 7)->editRate(), UnsignedRational(0, 1));
  EXPECT_EQ(Project::create(UnsignedRational(30000, 1001))->editRate(),
            UnsignedRational(30000, 1001));
  try {
    // The rate is a Boost rational, whose own exception for a zero denominator passes out of
    // `create` unchanged.
    Project::create(30, 0);
    FAIL() << "a zero denominator was accepted";
  } catch (boost::bad_rational const& error) {
    EXPECT_STREQ(error.what(), "bad rational: zero denominator");
  }
}

TEST(ProjectCreate, OwnsItsPartsBoundToItsOwnLock) {
  auto const project = newProject();
  ASSERT_NE(project->mutex(), nullptr);
  ASSERT_NE(project->timeline(), nullptr);
  ASSERT_NE(project->commandHistory(), nullptr);
  ASSERT_NE(project->clipBoard(), nullptr);
  EXPECT_NE(project->edgeModCommandHandler(), nullptr);
  // The cast makes both sides the same pointer type: the address of the handler base need not
  // equal the address of the project object.
  EXPECT_EQ(project->commandHistory()->handler(), static_cast<CommandHandler*>(project.get()));
  // The timeline refers to its project weakly, so the reference is locked first; the mutex behind
  // it must be the project's own, or readers of the timeline and writers of the project would not
  // exclude each other.
  EXPECT_EQ(project->timeline()->projectMutex().lock()->mutex(), project->mutex());
  EXPECT_EQ(project->description(), "");
}

TEST(ProjectExecute, RunsRecordsUndoesAndRedoesACommand) {
  auto const project = newProject();
  CommandObserverLog observer;
  project->attachCommandObserver(&observer);
  auto const command = newMixerCommand("main");

  EXPECT_TRUE(project->execute(command));
  EXPECT_NE(project->timeline()->mixer("main"), nullptr);
  EXPECT_EQ(project->commandHistory()->undoCommands(),
            std::vector<std::shared_ptr<Command const>>{command});

  project->undo();
  EXPECT_EQ(project->timeline()->mixer("main"), nullptr);
  project->redo();
  EXPECT_NE(project->timeline()->mixer("main"), nullptr);

  // The observer is given the command when it is first executed, but a null command for an undo
  // and for a redo.
  EXPECT_EQ(observer.lines(), (std::vector<std::string>{"begin command", "end", "begin null", "end",
                                                        "begin null", "end"}));
}

// A project with a generic track on a mixer named "main", and the log its command observer
// writes into, shared with the other recorders of a test.
class ProjectRoad : public ::testing::Test {
 protected:
  // The mixer and the track are made by direct handler calls, about which the command observer
  // hears nothing, so a test starts with an empty log even though the observer is attached first.
  ProjectRoad() {
    project->attachCommandObserver(&observer);
    mixer = project->newMixer("main");
    track = project->newTrack(mixer, -1);
  }
  // Detaches from whatever project the member holds by then, since some tests replace it.
  // Detaching an observer that is no longer attached does nothing, so a test may have done it
  // already.
  ~ProjectRoad() override { project->detachCommandObserver(&observer); }

  // A command that logs `name` when it runs and when it is undone.
  std::shared_ptr<ScriptedCommand> logged(std::string const& name, bool answer = true) {
    // With `answer` false, execute answers false too and the command stays off the undo list. The
    // name is captured by value because the command outlives this call.
    return ScriptedCommand::create(
        [this, name, answer](CommandHandler*) {
          log->push_back(name);
          return answer;
        },
        [this, name](CommandHandler*) {
          log->push_back("undo " + name);
          return true;
        });
  }
  // An update command that logs `name` when it runs.
  std::shared_ptr<ScriptedUpdate> loggedUpdate(std::string const& name) {
    return ScriptedUpdate::create([this, name](CommandHandler*) { log->push_back(name); });
  }
  // The lists are compared by pointer, so the tests check that the very command objects are there,
  // in order, and not merely equal ones.
  std::vector<std::shared_ptr<Command const>> undoList() const {
    return project->commandHistory()->undoCommands();
  }
  std::vector<std::shared_ptr<Command const>> redoList() const {
    return project->commandHistory()->redoCommands();
  }

  std::shared_ptr<InternalProject> project = newProject();
  // Declared before `observer`, which takes it in its initializer: commands, updates and observers
  // then append to one list, and their relative order can be read from it.
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  CommandObserverLog observer{log};
  std::shared_ptr<Mixer> mixer;
  std::shared_ptr<Track> track;
};

using Lines = std::vector<std::string>;

TEST_F(ProjectRoad, RunsACommandUnderTheWriteLockAndTellsEveryoneInOrder) {
  // Three readers probe the project's lock at three moments: when the observers hear of the
  // beginning, inside the command, and when they hear of the end. Each needs its own thread, since
  // a reader that has to wait stays blocked until the step is over.
  ReaderThread readerAtBegin(*project->mutex());
  ReaderThread readerInCommand(*project->mutex());
  ReaderThread readerAtEnd(*project->mutex());
  observer.onEvent([&](std::string const& line) {
    if (line == "begin command") {
      readerAtBegin.start();
      // The text after the check is printed when it fails, so it names the wrong behaviour. The
      // rule is the opposite: beginCommand is told while others can still read, and endCommand
      // while the write lock is still held.
      EXPECT_TRUE(readerAtBegin.hasRead()) << "the lock is taken before beginCommand";
    } else if (line == "end") {
      readerAtEnd.start();
      EXPECT_TRUE(readerAtEnd.isWaiting()) << "the lock is released before endCommand";
    }
  });
  // Writes a line when the timeline notifies its observers, so the moment of the notification
  // shows in the same log as the steps.
  UpdateCounter timelineWatcher([this] { log->push_back("timeline notified"); });
  project->timeline()->attach(&timelineWatcher);

  auto const command = ScriptedCommand::create([&](CommandHandler* handler) {
    log->push_back("execute");
    readerInCommand.start();
    EXPECT_TRUE(readerInCommand.isWaiting());
    EXPECT_EQ(handler, static_cast<CommandHandler*>(project.get()));
    // Changes the timeline, which would notify at once outside a delay. Together with the queued
    // update below, it must leave no trace in the log until the command has returned.
    handler->newMixer("second");
    project->update(loggedUpdate("update"));
    EXPECT_EQ(*log, (Lines{"begin command", "execute"})) << "notified before the delay ended";
    return true;
  });
  EXPECT_TRUE(project->execute(command));

  // The order for a step that succeeds: beginning, command, the held-back model notifications, the
  // queued updates, end. An update may therefore count on the model's observers having been told
  // already.
  EXPECT_EQ(*log, (Lines{"begin command", "execute", "timeline notified", "update", "end"}));
  EXPECT_EQ(observer.lastCommand(), command);
  EXPECT_EQ(undoList(), std::vector<std::shared_ptr<Command const>>{command});
  EXPECT_TRUE(redoList().empty());
  EXPECT_EQ(project->commandHistory()->transactionNumber(), 1U);
  // Both readers that had to wait got through, so execute let go of the lock before it returned.
  EXPECT_TRUE(readerInCommand.hasRead());
  EXPECT_TRUE(readerAtEnd.hasRead());
  // The watcher is a local while the timeline belongs to the fixture and lives longer, so it must
  // be taken off before it goes out of scope.
  project->timeline()->detach(&timelineWatcher);
}

TEST_F(ProjectRoad, ACommandAnsweringFalseIsNotRecordedButStillCombinesWhenAsked) {
  auto const first = logged("first");
  auto const second = logged("second");
  auto const third = logged("third");
  project->execute(first);
  project->execute(second);
  project->execute(third);
  // Leaves first and second to undo and third to redo, which gives the combining two entries to
  // work on and the declined command a redo list it could wrongly clear.
  project->undo();
  log->clear();

  // The request is a flag that the next execute uses up. It applies to the two newest recorded
  // entries, so it works even though the command that follows is not recorded.
  project->combineNextCommand();
  EXPECT_FALSE(project->execute(logged("declined", false)));

  EXPECT_EQ(*log, (Lines{"begin command", "declined", "end"}));
  ASSERT_EQ(undoList().size(), 1U);
  EXPECT_NE(undoList().front(), first) << "the two newest entries were combined";
  // A declined command changed nothing in the history, so what was undone before can still be
  // redone.
  EXPECT_EQ(redoList(), std::vector<std::shared_ptr<Command const>>{third});
  log->clear();
  project->undo();
  // One undo takes back both halves of the combined entry, the later one first.
  EXPECT_EQ(*log, (Lines{"begin null", "undo second", "undo first", "end"}));

  log->clear();
  project->execute(logged("fourth"));
  EXPECT_EQ(undoList().size(), 1U) << "the flag was cleared";
}

// A type of its own, so that a test can tell its exception passing through from a standard one
// thrown along the way.
struct Boom : std::runtime_error {
  Boom() : std::runtime_error("boom") {}
};

TEST_F(ProjectRoad, AThrowingCommandLeavesTheHistoryAsItWasAndPassesItsExceptionOn) {
  auto const first = logged("first");
  auto const second = logged("second");
  project->execute(first);
  project->execute(second);
  project->undo();
  log->clear();

  // Changes the model and then throws. Such a command was not recorded, so there is no entry whose
  // undo could take the mixer back.
  auto const failing = ScriptedCommand::create([](CommandHandler* handler) -> bool {
    handler->newMixer("left behind");
    throw Boom();
  });
  EXPECT_THROW(project->execute(failing), Boom);

  // A failing step tells "restored" and then "failed", and no "end". An observer that opens
  // something in beginCommand has to close it in commandFailed as well.
  EXPECT_EQ(*log, (Lines{"begin command", "restored", "failed"}));
  EXPECT_EQ(undoList(), std::vector<std::shared_ptr<Command const>>{first});
  EXPECT_EQ(redoList(), std::vector<std::shared_ptr<Command const>>{second});
  EXPECT_NE(project->timeline()->mixer("left behind"), nullptr)
      << "what the command changed before it threw stays changed";
}

TEST_F(ProjectRoad, AFailingUpdateRollsBackTheRecordedCommandAndTheMediaTiming) {
  auto const clip = FakeClip::create(project);
  project->addMedia(track, clip, 0);
  auto const first = logged("first");
  auto const second = logged("second");
  project->execute(first);
  project->execute(second);
  project->undo();
  log->clear();

  // Kept as a pointer so that the exception reaching the caller can be compared by identity: the
  // rollback in between must pass the same object on, not a copy or a replacement.
  std::exception_ptr const thrown = std::make_exception_ptr(Boom());
  int runs = 0;
  // Throws on the first run and succeeds after that, which makes a second run of the same queued
  // update visible in the log.
  auto const failingOnce = ScriptedUpdate::create([&](CommandHandler*) {
    if (++runs == 1) {
      std::rethrow_exception(thrown);
    }
    log->push_back("update retried");
  });
  auto const move = ScriptedCommand::create(
      [&](CommandHandler* handler) {
        // Moves the clip from 0 to 10 before the update is queued. The command itself succeeds and
        // is recorded, so the later failure of its update has an entry to undo.
        handler->move(track, clip, 10);
        project->update(failingOnce);
        return true;
      },
      [&](CommandHandler* handler) {
        log->push_back("undo move");
        handler->move(track, clip, -10);
        return true;
      });

  EXPECT_TRUE(throwsTheVeryException<Boom>(thrown, [&] { project->execute(move); }))
      << "the very exception the update threw";

  // The failed update stayed at the front of the queue, and the update scope of the restore,
  // the next outermost one, ran it again.
  EXPECT_EQ(*log, (Lines{"begin command", "undo move", "restored", "update retried", "failed"}));
  // The undo moved the clip by -10, from 10 back to 0, with its duration of 100 untouched.
  EXPECT_EQ(clip->trackRange(), Range<OrvTime>(0, 100));
  EXPECT_EQ(undoList(), std::vector<std::shared_ptr<Command const>>{first});
  EXPECT_EQ(redoList(), std::vector<std::shared_ptr<Command const>>{second});

  log->clear();
  project->execute(logged("third"));
  // No second "update retried": the queue was emptied by the run during the restore, and the next
  // command starts with none of it.
  EXPECT_EQ(*log, (Lines{"begin command", "third", "end"}));
}

TEST_F(ProjectRoad, ARestoreThatFailsToo) {
  {
    // A change of the history needs the project's write lock. The scope ends it before the
    // commands run.
    ProjectWriter::Lock const writing(*project->mutex());
    project->commandHistory()->setUndoLimit(1);
  }
  // Fills the limit of one entry, so that recording another command has to drop this one.
  project->execute(logged("first"));
  log->clear();

  // Recording the second command drops the first beyond the limit: the saved state can no
  // longer be found.
  auto const second = ScriptedCommand::create([this](CommandHandler*) {
    // The update fails after the command was recorded, which is what makes execute try to go back
    // to the saved state.
    project->update(ScriptedUpdate::create([](CommandHandler*) { throw Boom(); }));
    return true;
  });
  std::ostringstream ignored;
  // Keeps what is written to std::cerr during the failure out of the test's output. The stream's
  // own buffer must be put back before `ignored` is destroyed.
  std::streambuf* const errors = std::cerr.rdbuf(ignored.rdbuf());
  EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { project->execute(second); }),
            "OrvantaFatalException: Error occurred restoring command state after exception "
            "thrown during project execution");
  std::cerr.rdbuf(errors);

  // There is no "restored", since the restore did not succeed, but the observers still hear that
  // the command failed.
  EXPECT_EQ(*log, (Lines{"begin command", "failed"}));
  WriterThread writer(*project->mutex());
  writer.start();
  EXPECT_TRUE(writer.hasWritten()) << "the lock was released";
}

// Once a step has thrown the fatal error, the model and the history may be out of step: every
// later execute, undo, redo, restore, merge of the newest entries and end of a fake execution
// (whose queued update is dropped unrun) is refused with that error before anything runs, and
// the document is still written as the failure left it, for the host to save. The failure
// comes from a pair that cannot take its first half back, when it runs or when it is undone.
TEST_F(ProjectRoad, AfterAFatalFailureEveryStepIsRefusedAndTheDocumentStillWrites) {
  constexpr char kFatal[] =
      "OrvantaFatalException: Error occurred restoring command state after exception thrown "
      "during project execution";
  struct Case {
    char const* name;
    // Brings the project to its fatal failure, which it throws.
    std::function<void(InternalProject&)> fail;
  };
  // A command that makes a mixer and whose undo fails.
  auto const stuck = [] {
    // The first half of the failing pairs below: it leaves a mixer in the timeline that its own
    // undo cannot take out.
    return ScriptedCommand::create(
        [](CommandHandler* handler) {
          handler->newMixer("stuck");
          return true;
        },
        [](CommandHandler*) -> bool { throw Boom(); });
  };
  std::vector<Case> const cases{
      {"in execute",
       [stuck](InternalProject& failing) {
         // The second half throws, so the pair undoes its first half; that undo throws as well,
         // and the pair is left half done.
         failing.execute(CommandPair::create(
             stuck(), ScriptedCommand::create([](CommandHandler*) -> bool { throw Boom(); })));
       }},
      {"in undo",
       [stuck](InternalProject& failing) {
         // The second half runs once; its redo, taking back its undo, fails.
         auto const runs = std::make_shared<int>(0);
         // Shared, because the lambda is copied into the command. Run 1 succeeds and the pair is
         // recorded. The undo takes back the second half and then fails on the first; to stand as
         // before, the pair runs the second half again, and run 2 throws.
         failing.execute(
             CommandPair::create(stuck(), ScriptedCommand::create([runs](CommandHandler*) -> bool {
                                   if (++*runs > 1) {
                                     throw Boom();
                                   }
                                   return true;
                                 })));
         failing.undo();
       }},
  };
  for (Case const& sweep : cases) {
    SCOPED_TRACE(sweep.name);
    // The fatal state does not go away, so each case gets a new project. The fixture's observer is
    // attached to it, and the fixture's destructor detaches it from the last one.
    project = newProject();
    project->attachCommandObserver(&observer);
    project->execute(logged("first"));
    project->execute(logged("second"));
    project->execute(logged("third"));
    // Leaves entries on both lists, so that an undo and a redo would each have something to do if
    // they were not refused.
    project->undo();
    CommandHistoryState const saved = project->commandState();
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { sweep.fail(*project); }), kFatal);
    // Taken after the failure, not before: the failed step may have changed the document, and what
    // must hold from here on is that nothing changes it further.
    std::string const document = writeXml(*project);
    auto const undone = undoList();
    auto const redone = redoList();
    log->clear();

    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { project->execute(logged("third")); }),
              kFatal);
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { project->undo(); }), kFatal);
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { project->redo(); }), kFatal);
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { project->restoreCommandState(saved); }),
              kFatal);
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { project->combineLastCommands(); }), kFatal);
    // Beginning a fake execution is not refused; ending it is, because that is where the held
    // updates would run. The update queued here would make a mixer and a log line, and neither may
    // appear.
    project->beginFakeExecute();
    project->update(ScriptedUpdate::create([this](CommandHandler* handler) {
      log->push_back("late update");
      handler->newMixer("late");
    }));
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { project->endFakeExecute(); }), kFatal);
    // Of the refused calls only execute, undo and redo reach the observers. Execute tells a
    // beginning and a failure, undo and redo a beginning alone; restoring, combining and ending
    // the fake execution tell nothing.
    EXPECT_EQ(*log, (Lines{"begin command", "failed", "begin null", "begin null"}));
    EXPECT_EQ(writeXml(*project), document);
    EXPECT_EQ(undoList(), undone);
    EXPECT_EQ(redoList(), redone);
  }
}

// After a fatal failure, the project's history refuses a host that reaches it directly under the
// project's write lock, member by member, with that failure: nothing runs, the document and the
// history stay as they were. A fatal failure met by such a direct call ends the project's steps
// alike.
TEST_F(ProjectRoad, AfterAFatalFailureTheHistoryRefusesEveryChangeOfItsOwn) {
  constexpr char kFatal[] =
      "OrvantaFatalException: Error occurred restoring command state after exception thrown "
      "during project execution";
  // A pair whose first half makes a mixer and cannot be undone, and whose second half fails.
  auto const failingPair = [] {
    return CommandPair::create(
        ScriptedCommand::create(
            [](CommandHandler* handler) {
              handler->newMixer("stuck");
              return true;
            },
            [](CommandHandler*) -> bool { throw Boom(); }),
        ScriptedCommand::create([](CommandHandler*) -> bool { throw Boom(); }));
  };
  using Change = std::function<void(CommandHistory&, CommandHistoryState const&)>;
  // All entries share one signature so that a single loop can run them, although only the last one
  // uses the saved state.
  std::vector<std::pair<char const*, Change>> const changes{
      {"execute",
       [this](CommandHistory& history, auto const&) { history.execute(logged("late")); }},
      {"undo", [](CommandHistory& history, auto const&) { history.undo(); }},
      {"redo", [](CommandHistory& history, auto const&) { history.redo(); }},
      {"undoAll", [](CommandHistory& history, auto const&) { history.undoAll(); }},
      {"redoAll", [](CommandHistory& history, auto const&) { history.redoAll(); }},
      {"combineLastCommands",
       [](CommandHistory& history, auto const&) { history.combineLastCommands(); }},
      {"setUndoLimit", [](CommandHistory& history, auto const&) { history.setUndoLimit(0); }},
      {"restoreState", [](CommandHistory& history, CommandHistoryState const& saved) {
         history.restoreState(saved);
       }}};
  // The same failing pair is run through the project and then directly through its history, to
  // show that the two share one fatal state wherever the failure was met.
  for (bool const direct : {false, true}) {
    SCOPED_TRACE(direct ? "failed in the history's execute" : "failed in the project's execute");
    project = newProject();
    project->attachCommandObserver(&observer);
    project->execute(logged("first"));
    CommandHistoryState const saved = project->commandState();
    project->execute(logged("second"));
    project->execute(logged("third"));
    project->undo();
    std::shared_ptr<CommandHistory> const history = project->commandHistory();
    log->clear();
    if (direct) {
      // A direct caller has to hold the write lock itself; without it the history would refuse for
      // that reason, and the pair would not run.
      ProjectWriter::Lock const writing(*project->mutex());
      EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { history->execute(failingPair()); }),
                kFatal);
    } else {
      EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { project->execute(failingPair()); }),
                kFatal);
    }
    // Nothing to restore: the history kept the failure and is as it was before the pair ran.
    EXPECT_EQ(*log, direct ? Lines{} : (Lines{"begin command", "failed"}));
    // The state after the failure is the baseline for all refusals below: document, both lists and
    // the transaction number.
    std::string const document = writeXml(*project);
    std::string const lists = writeXml(*history);
    std::uint32_t const transaction = history->transactionNumber();
    log->clear();

    {
      // Held for the whole sweep, so that a refusal can only come from the earlier failure and not
      // from a missing lock.
      ProjectWriter::Lock const writing(*project->mutex());
      for (auto const& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A plain reference for the lambda to capture, since capturing a structured binding is not
        // accepted by every compiler.
        Change const& refused = change;
        EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { refused(*history, saved); }), kFatal);
        EXPECT_EQ(writeXml(*project), document);
        EXPECT_EQ(writeXml(*history), lists);
        EXPECT_EQ(history->transactionNumber(), transaction);
        // The limit was not set on this history, so -1 is its starting value; a setUndoLimit(0)
        // that got through would show here.
        EXPECT_EQ(history->undoLimit(), -1);
      }
    }
    // The project's own steps are refused too, including after a failure that only the history's
    // direct call met.
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { project->execute(logged("later")); }),
              kFatal);
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { project->undo(); }), kFatal);
    EXPECT_EQ(*log, (Lines{"begin command", "failed", "begin null"}));
    EXPECT_EQ(writeXml(*project), document);
    EXPECT_EQ(writeXml(*history), lists);
  }
}

// The history's changes require the project's writer: a host that reaches the history directly
// without the project's write lock, under its read lock, or on another thread than the writer's
// is refused before anything changes; under the write lock the change is made. The undo limit,
// which takes the write lock itself, is refused to a reader by the lock.
TEST_F(ProjectRoad, TheHistoryChangesOnlyUnderTheProjectsWriteLock) {
  constexpr char kUnlocked[] = "history change requested without holding the project's write lock";
  // Five entries give combining, undoing and limiting something to change; the count of 5 is what
  // the refusals are checked against.
  for (char const* name : {"1", "2", "3", "4", "5"}) {
    project->execute(logged(name));
  }
  std::shared_ptr<CommandHistory> const history = project->commandHistory();
  std::string const document = writeXml(*project);
  std::string const lists = writeXml(*history);
  log->clear();
  // Checks the exact message and then that neither the entries nor the limit moved, so a change
  // made before the refusal would be caught.
  auto const expectRefused = [&](std::function<void()> const& change) {
    EXPECT_EQ(exactRefusal<OrvantaException>(change), kUnlocked);
    EXPECT_EQ(history->numUndoCommands(), 5U);
    EXPECT_EQ(history->undoLimit(), -1);
  };
  {
    SCOPED_TRACE("without a lock");
    expectRefused([&] { history->combineLastCommands(); });
    expectRefused([&] { history->undo(); });
    expectRefused([&] { history->execute(logged("6")); });
  }
  {
    SCOPED_TRACE("under the read lock");
    ReadWriteMutex::ScopedReadLock const reading(*project->mutex());
    expectRefused([&] { history->combineLastCommands(); });
    // This call asks for the write lock itself, so here the lock answers and not the history. A
    // thread that holds the read lock cannot go on to write: it would wait for its own read to
    // end.
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { history->setUndoLimit(0); }),
              "write lock requested while holding a read lock");
    EXPECT_EQ(history->undoLimit(), -1);
  }
  {
    SCOPED_TRACE("on another thread while a command holds the write lock");
    auto const merging = ScriptedCommand::create([&](CommandHandler*) {
      // Joined at once, so the attempt falls within the command, while the main thread holds the
      // write lock. The lock being held by someone is not enough; the calling thread has to be the
      // holder.
      std::jthread([&] { expectRefused([&] { history->combineLastCommands(); }); }).join();
      // Answers false to stay out of the undo list, which keeps the count at five and the written
      // history the same.
      return false;
    });
    EXPECT_FALSE(project->execute(merging));
  }
  EXPECT_EQ(*log, (Lines{"begin command", "end"}));
  EXPECT_EQ(writeXml(*project), document);
  EXPECT_EQ(writeXml(*history), lists);

  ProjectWriter::Lock const writing(*project->mutex());
  // With the lock held by this thread the same call goes through, and the two newest of five
  // entries become one: 4.
  history->combineLastCommands();
  EXPECT_EQ(history->numUndoCommands(), 4U);
}

// A command that runs out of memory for good (every later allocation fails too) is still
// rolled back: the recorded entry that a merge failed to replace is undone and the history put
// back, the observers hear of it, and the command's own exception passes on. When the rollback
// fails after all, the fatal error is thrown without memory too.
TEST_F(ProjectRoad, ARollbackNeedsNoMemory) {
  // Told without memory: only counts.
  class CountingObserver : public CommandObserver {
   public:
    // The callbacks do no more than count, because an observer that allocates, such as the logging
    // one, would itself fail while memory is exhausted.
    void beginCommand(std::shared_ptr<Command>) override {}
    void endCommand() override {}
    void commandStateRestored() override { ++restored; }
    void commandFailed() override { ++failed; }
    int restored = 0;
    int failed = 0;
  };
  // The fixture's observer appends strings to the log and so needs memory; it must not be told
  // anything during this test.
  project->detachCommandObserver(&observer);
  // The order matters: both rounds use the same project, and the round whose undo fails leaves it
  // in the fatal state, so it has to come last.
  for (bool const undoFails : {false, true}) {
    SCOPED_TRACE(undoFails ? "the undo fails too" : "the undo succeeds");
    CountingObserver counting;
    project->attachCommandObserver(&counting);
    auto const first = logged("first");
    project->execute(first);
    // Empty until the command fills it, and emptied by hand. The allocations made to build and
    // launch the command still succeed; those after it fail.
    std::optional<testing::FailingAllocations> exhausted;
    int undone = 0;
    // Recorded as memory runs out; merging it with the first then fails.
    auto const second = ScriptedCommand::create(
        [&exhausted](CommandHandler*) {
          // From here on each allocation fails, still within the command, so what execute does
          // after the command returns runs without memory.
          exhausted.emplace(0);
          return true;
        },
        [&undone, undoFails](CommandHandler*) -> bool {
          if (undoFails) {
            throw std::runtime_error("refused");
          }
          ++undone;
          return true;
        });
    // Makes execute merge the new entry with the one before it. The merge has to allocate, and so
    // it is the step that fails once the command is already recorded.
    project->combineNextCommand();
    if (undoFails) {
      bool fatal = false;
      // A plain try with a flag instead of an assertion macro: the macros may allocate, and memory
      // comes back only with the reset below.
      try {
        project->execute(second);
      } catch (OrvantaFatalException const&) {
        fatal = true;
      }
      exhausted.reset();
      EXPECT_TRUE(fatal);
      // The undo threw, so no state was restored and the observers must not be told that one was.
      // The failure itself is still counted below.
      EXPECT_EQ(counting.restored, 0);
    } else {
      bool outOfMemory = false;
      try {
        project->execute(second);
      } catch (std::bad_alloc const&) {
        outOfMemory = true;
      }
      exhausted.reset();
      EXPECT_TRUE(outOfMemory);
      // The recorded entry was undone once, by the rollback, which leaves the first command alone
      // on the undo list.
      EXPECT_EQ(undone, 1);
      EXPECT_EQ(counting.restored, 1);
      EXPECT_EQ(undoList(), std::vector<std::shared_ptr<Command const>>{first});
    }
    EXPECT_EQ(counting.failed, 1);
    // The observer lives for one round only and has to be taken off before it is destroyed.
    project->detachCommandObserver(&counting);
  }
}

TEST_F(ProjectRoad, AFailureOutsideTheStandardHierarchyPassesWithoutARollback) {
  project->combineNextCommand();
  // An int does not derive from std::exception, so the project's handling of failures does not
  // take it up: the log below has neither "restored" nor "failed".
  auto const failing = ScriptedCommand::create([](CommandHandler*) -> bool { throw 7; });
  EXPECT_THROW(project->execute(failing), int);

  EXPECT_EQ(*log, (Lines{"begin command"}));
  // A second thread that manages to write shows that the lock was let go of while the exception
  // passed through, even without a rollback.
  WriterThread writer(*project->mutex());
  writer.start();
  EXPECT_TRUE(writer.hasWritten()) << "the lock was released";
}

TEST_F(ProjectRoad, UndoAndRedoWithEmptyListsTellOnlyTheBeginning) {
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->undo(); }), "no commands to undo");
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->redo(); }), "no commands to redo");
  // The beginning is told before the empty list is discovered, and neither an end nor a failure
  // follows. An observer cannot rely on each beginning being closed.
  EXPECT_EQ(*log, (Lines{"begin null", "begin null"}));
  WriterThread writer(*project->mutex());
  writer.start();
  EXPECT_TRUE(writer.hasWritten()) << "the lock was released";
}

TEST_F(ProjectRoad, UndoAndRedoRunUpdatesAfterTheirNotifications) {
  UpdateCounter timelineWatcher([this] { log->push_back("timeline notified"); });
  project->timeline()->attach(&timelineWatcher);
  // Shared by both lambdas and overwritten on redo, as the redo makes a new mixer that a later
  // undo would have to remove.
  auto made = std::make_shared<std::shared_ptr<Mixer>>();
  auto const command = ScriptedCommand::create(
      [&](CommandHandler* handler) {
        *made = handler->newMixer("second");
        project->update(loggedUpdate("update"));
        return true;
      },
      [&](CommandHandler* handler) {
        handler->removeMixer(*made);
        project->update(loggedUpdate("update"));
        return true;
      });
  project->execute(command);
  log->clear();

  project->undo();
  project->redo();
  // Undo and redo keep the order that execute has: first the model's observers, then the updates
  // the command pushed, and then the end.
  EXPECT_EQ(*log, (Lines{"begin null", "timeline notified", "update", "end", "begin null",
                         "timeline notified", "update", "end"}));
  project->timeline()->detach(&timelineWatcher);
}

TEST_F(ProjectRoad, RestoringAStateTellsTheObserversBetweenTheNotificationsAndTheUpdates) {
  // Saved before the command, so restoring it means undoing that one command.
  CommandHistoryState const before = project->commandState();
  UpdateCounter timelineWatcher([this] { log->push_back("timeline notified"); });
  auto made = std::make_shared<std::shared_ptr<Mixer>>();
  project->execute(ScriptedCommand::create(
      [&](CommandHandler* handler) {
        *made = handler->newMixer("second");
        return true;
      },
      [&](CommandHandler* handler) {
        handler->removeMixer(*made);
        project->update(loggedUpdate("update"));
        return true;
      }));
  // Attached after the command ran, so that the notifications in the log stem from the restore
  // alone.
  project->timeline()->attach(&timelineWatcher);
  log->clear();

  project->restoreCommandState(before);

  // A restore tells neither a beginning nor an end. "restored" comes after the model's
  // notifications and before the updates, so an observer hearing it sees the restored model but
  // not yet what the updates add.
  EXPECT_EQ(*log, (Lines{"timeline notified", "restored", "update"}));
  EXPECT_TRUE(undoList().empty());
  EXPECT_EQ(project->timeline()->mixer("second"), nullptr);
  project->timeline()->detach(&timelineWatcher);
}

TEST_F(ProjectRoad, CombiningTheLastCommandsTellsNoObserver) {
  project->execute(logged("first"));
  project->execute(logged("second"));
  log->clear();
  // Called without a lock held here, unlike the history's own method of the same name, which
  // refuses a caller that does not hold the write lock.
  project->combineLastCommands();
  EXPECT_EQ(undoList().size(), 1U);
  EXPECT_TRUE(log->empty());
}

TEST_F(ProjectRoad, AnObserverAttachedTwiceHearsTwiceAndOneDetachRemovesBoth) {
  // Writes into the same log with a prefix, so the log shows how often it is told and in which
  // place among the others.
  CommandObserverLog twice(log, "twice");
  project->attachCommandObserver(&twice);
  project->attachCommandObserver(&twice);
  project->execute(logged("first"));
  EXPECT_EQ(*log, (Lines{"begin command", "twice begin command", "twice begin command", "first",
                         "end", "twice end", "twice end"}));

  log->clear();
  // The first call takes out both entries of the observer; the second finds nothing and is
  // accepted without complaint.
  project->detachCommandObserver(&twice);
  project->detachCommandObserver(&twice);
  project->execute(logged("second"));
  EXPECT_EQ(*log, (Lines{"begin command", "second", "end"}));
}

TEST_F(ProjectRoad, AnObserverMayDetachItselfWhileItIsTold) {
  CommandObserverLog leaving(log, "leaving");
  // Changes the list of observers while the project is going through it. The walk must survive
  // that and go on to the command, and the observer hears nothing more, so no "leaving end"
  // appears.
  leaving.onEvent([&](std::string const&) { project->detachCommandObserver(&leaving); });
  project->attachCommandObserver(&leaving);
  project->execute(logged("first"));
  EXPECT_EQ(*log, (Lines{"begin command", "leaving begin command", "first", "end"}));
}

TEST_F(ProjectRoad, AnUpdateOutsideEveryScopeIsDroppedAndAnswersTrue) {
  // The answer is true although the update will not run, so a caller cannot learn from it whether
  // an update was dropped.
  EXPECT_TRUE(project->update(loggedUpdate("dropped")));
  project->execute(logged("command"));
  // Nor is the dropped update kept for later: the next command, which opens a scope of its own,
  // does not run it.
  EXPECT_EQ(*log, (Lines{"begin command", "command", "end"}));
}

TEST_F(ProjectRoad, UpdatesPushedByACommandRunAfterItInPushOrderEachInADelayOfItsOwn) {
  UpdateCounter timelineWatcher([this] { log->push_back("timeline notified"); });
  project->timeline()->attach(&timelineWatcher);
  project->execute(ScriptedCommand::create([this](CommandHandler*) {
    project->update(ScriptedUpdate::create([this](CommandHandler* handler) {
      log->push_back("first update");
      // Changes the timeline inside an update. The notification comes before the second update
      // starts, so each update sees what the one before it did as already announced.
      handler->newMixer("by the first update");
    }));
    // Queued after the first one and run after it: the queue keeps the order in which the updates
    // were pushed.
    project->update(loggedUpdate("second update"));
    return true;
  }));
  EXPECT_EQ(*log,
            (Lines{"begin command", "first update", "timeline notified", "second update", "end"}));
  project->timeline()->detach(&timelineWatcher);
}

TEST_F(ProjectRoad, AnIgnoreScopeAroundACommandDropsOnlyWhatIsPushedAfterIt) {
  {
    auto const ignore = project->startIgnoreUpdateScope();
    // The command opens its own scope inside the ignoring one, and an update pushed there runs as
    // usual.
    project->execute(ScriptedCommand::create([this](CommandHandler*) {
      project->update(loggedUpdate("pushed by the command"));
      return true;
    }));
    project->update(loggedUpdate("pushed after the command"));
  }
  { auto const scope = project->startUpdateScope(); }
  // The empty update scope just before would have run anything still queued, so the missing line
  // shows that the later update was dropped and not merely held back.
  EXPECT_EQ(*log, (Lines{"begin command", "pushed by the command", "end"}));
}

TEST_F(ProjectRoad, FakeExecutionHoldsTheUpdatesOfEveryCommandUntilItEnds) {
  // Makes a command whose only effect is to push an update under its own name, so that the log
  // shows whose update ran and when.
  auto pushing = [this](std::string const& name) {
    return ScriptedCommand::create([this, name](CommandHandler*) {
      project->update(loggedUpdate(name + " update"));
      return true;
    });
  };
  project->endFakeExecute();  // nothing open: nothing happens
  project->beginFakeExecute();
  project->beginFakeExecute();  // one is open already: ignored
  project->execute(pushing("first"));
  project->execute(pushing("second"));
  // Both commands have ended and neither update has run: the open fake execution is the outer
  // scope, and it holds the updates back.
  EXPECT_EQ(*log, (Lines{"begin command", "end", "begin command", "end"}));

  project->endFakeExecute();
  // One end is enough after two beginnings, since the second beginning was ignored. The held
  // updates then run in the order pushed and outside any command, without a beginning or an end of
  // their own.
  EXPECT_EQ(*log, (Lines{"begin command", "end", "begin command", "end", "first update",
                         "second update"}));
  log->clear();
  project->execute(pushing("third"));
  EXPECT_EQ(*log, (Lines{"begin command", "third update", "end"})) << "the scope was closed";
}

TEST(ProjectLifetime, AnOpenFakeExecutionEndsWithTheProjectWithoutRunningAnything) {
  auto project = newProject();
  bool ran = false;
  std::weak_ptr<ScriptedUpdate> watched;
  {
    auto const update = ScriptedUpdate::create([&](CommandHandler*) { ran = true; });
    // Watches the update without owning it. The local reference ends with this block, after which
    // the project's queue is the owner, so the update has to go when the project goes.
    watched = update;
    project->beginFakeExecute();
    project->update(update);
  }
  std::weak_ptr<InternalProject> const gone = project;
  project.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(watched.expired());
  // The queue was dropped and not run: an update that ran here would be working on a project in
  // the middle of its destruction.
  EXPECT_FALSE(ran);
}

// A host that lets go of its last reference to the project from an observer while a step
// runs: the project lives on until the step returns, its lock released, and dies then.
TEST(ProjectLifetime, AHostLettingGoFromAnObserverDuringAStepReleasesTheProjectWhenItReturns) {
  // The host's command observer lets go when it hears `heard`; a media's observer lets go when
  // `heard` is empty, as the step moves the media.
  struct Case {
    char const* name;
    // The observer's line at which the host lets go, which places the loss of the last reference
    // at a chosen moment of the step.
    char const* heard;
    // The step, given a move of the clip by 10; `watch` starts the observers just before the
    // step's own call.
    std::function<void(InternalProject&, std::shared_ptr<Command> const&,
                       std::function<void()> const&)>
        step;
  };
  std::vector<Case> const cases{
      {"execute", "end",
       [](InternalProject& project, std::shared_ptr<Command> const& move,
          std::function<void()> const& watch) {
         // Called right before the step under test, so that the preparing steps in the cases
         // below, which tell the same lines, do not trigger the letting go too early.
         watch();
         project.execute(move);
       }},
      {"undo", "end",
       [](InternalProject& project, std::shared_ptr<Command> const& move,
          std::function<void()> const& watch) {
         project.execute(move);
         watch();
         project.undo();
       }},
      {"redo", "end",
       [](InternalProject& project, std::shared_ptr<Command> const& move,
          std::function<void()> const& watch) {
         project.execute(move);
         project.undo();
         watch();
         project.redo();
       }},
      {"a failing command", "failed",
       [](InternalProject& project, std::shared_ptr<Command> const&,
          std::function<void()> const& watch) {
         watch();
         EXPECT_THROW(project.execute(
                          ScriptedCommand::create([](CommandHandler*) -> bool { throw Boom(); })),
                      Boom);
       }},
      {"restoring a state", "restored",
       [](InternalProject& project, std::shared_ptr<Command> const& move,
          std::function<void()> const& watch) {
         // The state is taken before the move, so the restore has one command to undo and then
         // tells "restored".
         CommandHistoryState const before = project.commandState();
         project.execute(move);
         watch();
         project.restoreCommandState(before);
       }},
      {"execute, told by the media", "",
       [](InternalProject& project, std::shared_ptr<Command> const& move,
          std::function<void()> const& watch) {
         watch();
         project.execute(move);
       }},
  };
  for (Case const& sweep : cases) {
    SCOPED_TRACE(sweep.name);
    // The only strong reference to the project; `watched` tells afterwards whether something else
    // kept the project alive.
    std::shared_ptr<InternalProject> host = newProject();
    std::weak_ptr<InternalProject> const watched = host;
    std::shared_ptr<Track const> const track = host->newTrack(host->newMixer("main"), -1);
    auto const clip = FakeClip::create(host);
    host->addMedia(track, clip, 0);
    // Captures the track and the clip by value: the command owns what it needs and does not depend
    // on the project still being there.
    auto const move = ScriptedCommand::create(
        [track, clip](CommandHandler* handler) {
          handler->move(track, clip, 10);
          return true;
        },
        [track, clip](CommandHandler* handler) {
          handler->move(track, clip, -10);
          return true;
        });

    bool aliveWhenLetGo = false;
    // Acts once. A later line with the same text finds the reference empty and does nothing, and
    // the flag records that the moment was reached at all.
    auto const letGo = [&] {
      if (host != nullptr) {
        aliveWhenLetGo = true;
        host.reset();
      }
    };
    CommandObserverLog observer;
    UpdateCounter mediaWatcher([&] {
      // An empty string marks the case where the clip's own observer does the letting go, in the
      // midst of the model's notifications.
      if (*sweep.heard == '\0') {
        letGo();
      }
    });
    // A plain reference, as a shared pointer would keep the project alive and hide what is tested.
    // It is good only until the step returns, because the project may be gone after that.
    InternalProject& project = *host;
    sweep.step(project, move, [&] {
      observer.onEvent([&](std::string const& line) {
        if (line == sweep.heard) {
          letGo();
        }
      });
      project.attachCommandObserver(&observer);
      clip->attach(&mediaWatcher);
    });

    EXPECT_TRUE(aliveWhenLetGo);
    // The step kept the project alive while it ran and released it on return; a project that
    // stayed would mean a leaked reference.
    EXPECT_TRUE(watched.expired());
    // The clip outlives the project, so its observer has to be taken off before the watcher is
    // destroyed.
    clip->detach(&mediaWatcher);
  }
}

// A renderer reads a placed media in a loop, each read under a guard made from the project, as
// its thread remembers the project's lock; the host's last step holds it back, and the host
// lets go of the project after the step or from its command observer as the step ends. Each
// read finishes on the live lock or is refused: none waits on a lock that is freed.
TEST(ProjectLifetime, AReaderHeldBackByTheLastStepFinishesOnTheLiveLockOrIsRefused) {
  // The outcome depends on how the two threads interleave, so the scene is repeated to give
  // different timings a chance.
  constexpr int kRounds = 50;
  for (bool const fromObserver : {false, true}) {
    SCOPED_TRACE(fromObserver ? "let go from the observer" : "let go after the step");
    for (int round = 0; round < kRounds; ++round) {
      std::shared_ptr<InternalProject> host = newProject();
      // The renderer holds the project weakly. A strong reference would keep the project alive for
      // as long as the loop runs, and the loop ends only when the project is gone.
      std::weak_ptr<ThreadSafe const> const handle = host;
      std::shared_ptr<Track const> const track = host->newTrack(host->newMixer("main"), -1);
      auto const clip = FakeClip::create(host);
      host->addMedia(track, clip, 0);
      std::atomic<int> reads{0};
      std::jthread renderer([&] {
        try {
          for (;;) {
            // Taking the guard looks the project up anew each time. Once the project is gone this
            // throws, and that is how the loop ends.
            ProjectReadLock const lock(handle);
            ASSERT_EQ(clip->trackRange().start, 0) << "round " << round;
            reads.fetch_add(1);
          }
        } catch (DanglingWeakPtrException<ThreadSafe const> const&) {
          // the project is gone: the reads end
        }
      });
      // Waits for two complete reads, so the thread has already used the project's lock at least
      // once before the last step begins.
      EXPECT_TRUE(eventually([&] { return reads.load() >= 2; }));
      CommandObserverLog observer;
      if (fromObserver) {
        observer.onEvent([&](std::string const& line) {
          if (line == "end") {
            host.reset();
          }
        });
        host->attachCommandObserver(&observer);
      }
      // Taken before the step, so that the command below can ask the lock how many readers wait
      // without going through `host`.
      ReadWriteMutex const& mutex = *host->mutex();
      InternalProject& project = *host;
      project.execute(ScriptedCommand::create([&](CommandHandler*) {
        // Keeps the write lock until the renderer is waiting on it. The reader is then certain to
        // be held back when the host lets go.
        EXPECT_TRUE(eventually([&] { return mutex.waitingReaders() == 1; }));
        return true;
      }));
      // Does nothing when the observer has let go already. At the end of the round the thread's
      // destructor joins it, so a read stuck on a lock that is gone would hang the test here.
      host.reset();
    }
  }
}

TEST(ProjectLifetime, ModelObjectsThatOutliveTheProjectFindTheirLockGone) {
  auto project = newProject();
  std::shared_ptr<Timeline> const timeline = project->timeline();
  project.reset();
  // The timeline is still alive through its own pointer but reaches the lock through a weak
  // reference. `as_const` picks the const overload, which reads under that lock and throws when it
  // is gone.
  EXPECT_THROW(std::as_const(*timeline).numTracks(), DanglingWeakPtrException<ThreadSafe const>);
}

TEST(ProjectClone, CopiesTheEditRateTimelineAndHistoryWithALockOfItsOwn) {
  auto const project = newProject();
  project->execute(newMixerCommand("main"));
  // The new shared pointer takes over the project that `clone` returns.
  std::shared_ptr<InternalProject> const copy(project->clone());

  EXPECT_EQ(copy->editRate(), UnsignedRational(30, 1));
  EXPECT_NE(copy->mutex(), project->mutex());
  ASSERT_NE(copy->timeline(), nullptr);
  EXPECT_NE(copy->timeline(), project->timeline());
  // Different objects with the same written text: the timeline was copied and is not shared
  // between the projects.
  EXPECT_EQ(writeXml(*copy->timeline()), writeXml(*project->timeline()));
  EXPECT_NE(copy->commandHistory(), project->commandHistory());
  EXPECT_EQ(copy->commandHistory()->numUndoCommands(), 1U);
  // The copied history has to work on the copy. If it still named the original as its handler, an
  // undo in the copy would change the original.
  EXPECT_EQ(copy->commandHistory()->handler(), static_cast<CommandHandler*>(copy.get()));
  // A clone comes without a source bin and without a clipboard, so the calls that need one are
  // refused with a message of their own.
  EXPECT_EQ(copy->sourceBin(), nullptr);
  EXPECT_EQ(copy->clipBoard(), nullptr);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { copy->loadSource("a.avi"); }),
            "the project has no source bin");
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { copy->addClipping(nullptr); }),
            "the project has no clipboard");
}

TEST(ProjectParsing, HandsOutOneProjectOnTheSameLockWithTheGivenParts) {
  auto const project = newProject();
  auto const firstTimeline = Timeline::create(project);
  auto const secondTimeline = Timeline::create(project);

  // The second argument is the source bin for the parsing project, here none. The project is a
  // different object but uses the same mutex, so what is parsed into it is under the original's
  // lock.
  std::shared_ptr<Project> const parsing = project->parsingProject(firstTimeline, nullptr);
  EXPECT_NE(parsing, project);
  EXPECT_EQ(parsing->mutex(), project->mutex());
  EXPECT_EQ(parsing->editRate(), project->editRate());
  EXPECT_EQ(parsing->timeline(), firstTimeline);
  EXPECT_EQ(parsing->sourceBin(), nullptr);

  // A second call hands out the same object again with its parts exchanged, so a pointer kept from
  // an earlier call now shows the later timeline.
  EXPECT_EQ(project->parsingProject(secondTimeline, nullptr), parsing);
  EXPECT_EQ(parsing->timeline(), secondTimeline);
  EXPECT_NE(parsing->commandHistory(), project->commandHistory());
  EXPECT_NE(parsing->clipBoard(), project->clipBoard());
}

// A project used as the command handler directly, outside any command (its edits take no lock
// of their own), with a mixer "main" holding two generic tracks.
class ProjectHandler : public ::testing::Test {
 protected:
  // The tests rely on the order: `first` is at index 0 of the mixer and `second` at index 1.
  ProjectHandler() {
    main = project->newMixer("main");
    first = project->newTrack(main, -1);
    second = project->newTrack(main, -1);
  }

  // The clip is 100 long, so on its track it covers `start` up to `start` plus 100. Two clips made
  // at 0 therefore need two tracks.
  std::shared_ptr<FakeClip> clipOn(std::shared_ptr<Track> const& track, OrvTime start) {
    auto clip = FakeClip::create(project);
    project->addMedia(track, clip, start);
    return clip;
  }

  std::shared_ptr<InternalProject> project = newProject();
  std::shared_ptr<Mixer> main;
  std::shared_ptr<Track> first;
  std::shared_ptr<Track> second;
};

TEST_F(ProjectHandler, MakesAndRemovesTheVisualAndAudioMixers) {
  std::shared_ptr<VisualMixer> const visual = project->newVisualMixer(640, 480);
  EXPECT_EQ(project->visualMixer(), visual);
  EXPECT_EQ(project->timeline()->visualMixer(), visual);
  // Removing hands the mixer back, and the overload that takes a mixer puts the same object in
  // again, which is what an undo needs.
  EXPECT_EQ(project->removeVisualMixer(), visual);
  EXPECT_EQ(project->visualMixer(), nullptr);
  EXPECT_EQ(project->newVisualMixer(visual), visual);
  EXPECT_EQ(project->visualMixer(), visual);

  std::shared_ptr<AudioMixer> const audio = project->newAudioMixer(48000, 16, 2);
  EXPECT_EQ(project->audioMixer(), audio);
  EXPECT_EQ(project->removeAudioMixer(), audio);
  EXPECT_EQ(project->audioMixer(), nullptr);
  EXPECT_EQ(project->newAudioMixer(audio), audio);
  EXPECT_EQ(project->audioMixer(), audio);
}

TEST_F(ProjectHandler, RegistersNamedMixersTheLaterUnderATakenName) {
  // Registering under a taken name does not fail: the lookup answers with the newer mixer, while
  // the older one lives on through the fixture's pointer.
  std::shared_ptr<Mixer> const again = project->newMixer("main");
  EXPECT_NE(again, main);
  EXPECT_NE(std::dynamic_pointer_cast<GenericMixer>(again), nullptr);
  EXPECT_EQ(project->timeline()->mixer("main"), again);
  EXPECT_EQ(again->projectMutex().lock()->mutex(), project->mutex());

  project->removeMixer(again);
  // Removing the newer mixer does not bring the older one back under the name; the name is simply
  // free.
  EXPECT_EQ(project->timeline()->mixer("main"), nullptr);
  project->newMixer("back", again);
  EXPECT_EQ(project->timeline()->mixer("back"), again);
}

TEST_F(ProjectHandler, MakesTheTrackKindEachMixerTakes) {
  std::shared_ptr<VisualMixer> const visual = project->newVisualMixer(640, 480);
  std::shared_ptr<AudioMixer> const audio = project->newAudioMixer(48000, 16, 2);

  // The kind of track follows from the mixer it is made on, so the results are cast to find out
  // which kind it was.
  EXPECT_NE(std::dynamic_pointer_cast<VisualTrack>(project->newTrack(visual, -1)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<AudioTrack>(project->newTrack(audio, -1)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<GenericTrack>(project->newTrack(main, 0)), nullptr);
  EXPECT_EQ(main->numTracks(), 3);

  // The visual mixer has one track already. This one goes in at index 0, and the image track is
  // appended, which makes it index 2.
  std::shared_ptr<VisualTrack> const visualTrack = project->newVisualTrack(0);
  std::shared_ptr<ImageTrack> const imageTrack = project->newImageTrack(-1);
  std::shared_ptr<AudioTrack> const audioTrack = project->newAudioTrack(0);
  EXPECT_EQ(visual->trackAtIndex(0), visualTrack);
  EXPECT_EQ(visual->trackAtIndex(2), imageTrack);
  EXPECT_EQ(audio->trackAtIndex(0), audioTrack);
}

TEST_F(ProjectHandler, PassesTheTimelinesRefusalOfATrackWithoutItsMixer) {
  try {
    project->newVisualTrack(0);
    ADD_FAILURE() << "nothing thrown";
  } catch (AddRemoveException const& refusal) {
    EXPECT_STREQ(refusal.what(),
                 "Can't create a new video track if we don't have a video mixer to put it on");
  }
}

TEST_F(ProjectHandler, RemovesATrackFromTheMixerThatHoldsItAndPutsItBack) {
  std::shared_ptr<Mixer> const other = project->newMixer("other");
  // Names the wrong mixer on purpose. The track is taken from the mixer that holds it, and the
  // result reports that mixer and the index, so the removal can be taken back exactly.
  RemoveTrackInfo const removed = project->removeTrack(other, first);
  EXPECT_EQ(removed.mixer(), main);
  EXPECT_EQ(removed.track(), first);
  EXPECT_EQ(removed.index(), 0);
  EXPECT_EQ(main->numTracks(), 1);

  // Uses only what the removal returned, as an undo would, and the track is back at index 0.
  EXPECT_EQ(project->addTrack(removed.mixer(), removed.track(), removed.index()), first);
  EXPECT_EQ(main->trackAtIndex(0), first);

  project->swapTrackOrder(main, first, second);
  EXPECT_EQ(main->trackAtIndex(0), second);

  auto const loose = GenericTrack::create(project);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->removeTrack(main, loose); }),
            "trying to remove a track not on mixer");
}

TEST_F(ProjectHandler, RefusesATrackThatIsAlreadyInAMixer) {
  clipOn(first, 0);
  std::shared_ptr<Mixer> const other = project->newMixer("other");
  std::string const before = writeXml(*project);
  // The mixer that holds the track refuses it just as another one does; adding is no way of moving
  // a track.
  for (std::shared_ptr<Mixer> const& into : {main, other}) {
    EXPECT_EQ(exactRefusal<ValueException<std::shared_ptr<Track const>>>(
                  [&] { project->addTrack(into, first, -1); }),
              "trying to add a track already on a mixer");
    EXPECT_EQ(writeXml(*project), before);
  }
  EXPECT_EQ(first->parentMixer().lock(), main);
}

// A group goes into no mixer inside it, at any depth, whether the handler places the group on
// one of its tracks or a track holding the group in one of its mixers.
TEST_F(ProjectHandler, RefusesAGroupInsideItself) {
  auto const outer = Group::create(Range<OrvTime>(0, 100), project);
  auto const own = outer->mixer()->newTrack<GenericTrack>(-1);
  auto const inner = Group::create(Range<OrvTime>(0, 100), project);
  project->addMedia(own, inner, 0);
  auto const innermost = inner->mixer()->newTrack<GenericTrack>(-1);
  std::string const before = writeXml(*outer);

  for (std::shared_ptr<GenericTrack> const& onto : {own, innermost}) {
    // The inner group covers 0 to 100, so 500 is free on either track and a collision cannot be
    // the reason for the refusal.
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->addMedia(onto, outer, 500); }),
              "a group cannot contain itself");
  }
  project->addMedia(first, outer, 0);
  // Taken off its mixer, the track still holds the outer group. Adding the track into one of that
  // group's mixers would close the same circle by another way.
  std::shared_ptr<Track> const holding = project->removeTrack(main, first).track();
  for (std::shared_ptr<Mixer> const& into : {outer->mixer(), inner->mixer()}) {
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->addTrack(into, holding, -1); }),
              "a group cannot contain itself");
  }
  EXPECT_EQ(writeXml(*outer), before);
  EXPECT_EQ(own->numMedias(), 1);
  EXPECT_EQ(innermost->numMedias(), 0);
  EXPECT_TRUE(holding->parentMixer().expired());
}

TEST_F(ProjectHandler, AddsAMediaAndTakesItOffAgainToItsFormerStart) {
  auto const clip = FakeClip::create(project);
  project->addMedia(first, clip, 40);
  EXPECT_EQ(clip->parentTrack().lock(), first);
  // A range is a start and a duration: the clip of length 100 placed at 40 reads (40, 100), not
  // (40, 140).
  EXPECT_EQ(clip->trackRange(), Range<OrvTime>(40, 100));
  EXPECT_THROW(project->addMedia(second, clipOn(second, 0), 50), OrvantaException);

  // This overload accepts a null track and takes the clip off the track it is on. The last
  // argument becomes the clip's start, which goes from 40 to 7 while the duration stays 100.
  project->removeMedia(nullptr, clip, 7);
  EXPECT_EQ(clip->parentTrack().lock(), nullptr);
  EXPECT_EQ(first->numMedias(), 0);
  EXPECT_EQ(clip->trackRange(), Range<OrvTime>(7, 100));
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->removeMedia(first, clip, 0); }),
            "trying to remove a media thats already removed");
}

TEST_F(ProjectHandler, RemovesAMediaWithItsLinkedMediaAndReportsEachPair) {
  auto const media = clipOn(first, 0);
  auto const linkedFirst = clipOn(second, 0);
  auto const third = project->newTrack(main, -1);
  auto const linkedSecond = clipOn(third, 0);
  // The links are made from `media` to the others; in that order they are removed and reported
  // below.
  media->joinLinkGroup(linkedFirst);
  media->joinLinkGroup(linkedSecond);

  auto const removed = project->removeMedia(first, media);
  ASSERT_EQ(removed->size(), 3U);
  // The linked media come first, in link order, each with the track it was on, and the media asked
  // for comes last.
  EXPECT_EQ((*removed)[0], std::make_pair(std::shared_ptr<Media const>(linkedFirst),
                                          std::shared_ptr<Track const>(second)));
  EXPECT_EQ((*removed)[1], std::make_pair(std::shared_ptr<Media const>(linkedSecond),
                                          std::shared_ptr<Track const>(third)));
  EXPECT_EQ((*removed)[2], std::make_pair(std::shared_ptr<Media const>(media),
                                          std::shared_ptr<Track const>(first)));
  EXPECT_EQ(first->numMedias() + second->numMedias() + third->numMedias(), 0);

  // The report is enough to undo the removal: each media has kept its start, so it goes back to
  // the same time on the track named beside it.
  for (auto const& [each, track] : *removed) {
    project->addMedia(track, each, each->trackRange().start);
  }
  EXPECT_EQ(media->parentTrack().lock(), first);
  EXPECT_EQ(linkedSecond->parentTrack().lock(), third);
}

TEST_F(ProjectHandler, RefusesARemovalBeforeAnyChange) {
  auto const media = clipOn(first, 0);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->removeMedia(nullptr, media); }),
            "attempting to remove a media with a null track");

  auto const loose = FakeClip::create(project);
  // One linked media that is on no track makes the whole removal fail, and the media itself must
  // still be on its track afterwards.
  media->joinLinkGroup(loose);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->removeMedia(first, media); }),
            "attempting to remove with null parent");
  EXPECT_EQ(media->parentTrack().lock(), first);

  // A link to a media that is gone counts as a media on no track.
  auto const linked = clipOn(second, 0);
  auto const other = clipOn(project->newTrack(main, -1), 0);
  other->joinLinkGroup(linked);
  project->removeMedia(nullptr, linked, 0);
  std::weak_ptr<Media> const gone = linked;
  std::shared_ptr<FakeClip>& held = const_cast<std::shared_ptr<FakeClip>&>(linked);
  held.reset();
  ASSERT_TRUE(gone.expired());
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->removeMedia(first, other); }),
            "attempting to remove with null parent");
  EXPECT_NE(other->parentTrack().lock(), nullptr);
}

TEST_F(ProjectHandler, EditsTheTimingOfAMediaOnATrackOrOnNone) {
  auto const media = clipOn(first, 0);
  // The edits build on each other: a move by 10 gives (10, 100); a start trim by 5 gives (15, 95);
  // an end trim by 5 gives (15, 90).
  project->move(first, media, 10);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(10, 100));
  project->trimStart(first, media, 5);
  project->trimEnd(first, media, 5);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(15, 90));
  // The factor is absolute and not applied on top of the last one: 2 takes the duration from 90 to
  // 180, and 1.0 after that brings back 90.
  EXPECT_DOUBLE_EQ(project->stretch(first, media, SafeRational(2)), 2.0);
  EXPECT_EQ(media->trackRange().duration, 180);
  EXPECT_DOUBLE_EQ(project->stretch(first, media, 1.0), 1.0);

  for (auto const& edit : std::vector<std::function<void()>>{
           [&] { project->move(nullptr, media, 1); },
           [&] { project->stretch(nullptr, media, SafeRational(2)); },
           [&] { project->stretch(nullptr, media, 2.0); }}) {
    EXPECT_EQ(exactRefusal<OrvantaException>(edit), "attempting to edit a media with a null track");
  }
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(15, 90));
  try {
    // For the trims a null track means a media on no track, so a media that is on one is refused.
    // The other edits above refuse a null track outright.
    project->trimStart(nullptr, media, 1);
    ADD_FAILURE() << "nothing thrown";
  } catch (ValueException<std::shared_ptr<Media>> const& refusal) {
    EXPECT_STREQ(refusal.what(), "trying to edit parented media like a parentless media");
  }

  auto const loose = FakeClip::create(project);
  // From (0, 100), a start trim of 10 gives (10, 90) and an end trim of 20 gives (10, 70).
  project->trimStart(nullptr, loose, 10);
  project->trimEnd(nullptr, loose, 20);
  EXPECT_EQ(loose->trackRange(), Range<OrvTime>(10, 70));
}

TEST_F(ProjectHandler, SavesAndRestoresTheTimingOfAMediaOnATrackOrOnNone) {
  auto const media = clipOn(first, 0);
  // A snapshot taken at start 0. It is not used up by the first restore, and the same one serves
  // again below.
  std::shared_ptr<MediaState> const state = project->mediaState(media);
  project->move(first, media, 30);
  project->restoreMediaState(media, state);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 100));

  // On a track the restore checks for collisions.
  project->move(first, media, 100);
  // Takes the place at 0 to 100 that the moved clip left. Going back to the snapshot would overlap
  // it, so the restore is refused and the clip stays at 100.
  clipOn(first, 0);
  EXPECT_THROW(project->restoreMediaState(media, state), CollisionException);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(100, 100));

  auto const loose = FakeClip::create(project);
  std::shared_ptr<MediaState> const looseState = project->mediaState(loose);
  project->trimStart(nullptr, loose, 10);
  project->restoreMediaState(loose, looseState);
  EXPECT_EQ(loose->trackRange(), Range<OrvTime>(0, 100));
}

TEST_F(ProjectHandler, LinksAndUnlinksMedia) {
  auto const media = clipOn(first, 0);
  auto const other = clipOn(second, 0);
  // A link made by this primitive goes one way: the first media knows the second, but not the
  // other way round.
  project->addLink(media, other);
  EXPECT_TRUE(media->isLinked(other));
  EXPECT_FALSE(other->isLinked(media));
  project->removeLink(media, other);
  EXPECT_FALSE(media->isLinked(other));
}

TEST_F(ProjectHandler, EditsTheEffectsOfAnEffectable) {
  auto const a = std::make_shared<FakeEffect>("a", project);
  auto const b = std::make_shared<FakeEffect>("b", project);
  auto const c = std::make_shared<FakeEffect>("c", project);
  project->addEffect(first, a);
  project->addEffect(first, b);
  project->insertEffect(first, c, 0);
  // Adding gives a, b; inserting c at 0 gives c, a, b; exchanging 1 and 2 gives c, b, a.
  project->swapEffectOrder(first, 1, 2);
  EXPECT_EQ(std::as_const(*first).allEffects(),
            (std::vector<std::shared_ptr<Effect const>>{c, b, a}));

  // The removal also answers with the index the effect had, here 1, which is needed to put it back
  // in its place.
  EXPECT_EQ(project->removeEffect(first, b), std::make_pair(std::shared_ptr<Effect>(b), 1));
  EXPECT_EQ(std::as_const(*first).allEffects(), (std::vector<std::shared_ptr<Effect const>>{c, a}));

  Range<RationalTime> const range(RationalTime(5), RationalTime(20));
  project->changeEffectParameterRange(a, range);
  EXPECT_EQ(a->parameterRange(), range);
}

TEST_F(ProjectHandler, MovesAKeyFrameGivenInTheParametricsTime) {
  auto const media = clipOn(first, 0);
  media->orvTrimStartSum() = 5;  // parameter time is parametric time plus 5
  media->opacity()->setKeyFrame(RationalTime(8), 0.5, RationalTime(0));

  // The times are given in the media's time and shifted by 5 for the parameter: 3 finds the
  // keyframe at 8, and 20 puts it at 25. The keyframe at 0 is not touched.
  project->moveParameterKeyFrame(media, media->opacity(), SafeRational(3), SafeRational(20));
  EXPECT_EQ(*media->opacity()->keyFrameTimes(),
            (std::vector<RationalTime>{RationalTime(0), RationalTime(25)}));
  // Asks for 3 again, so for parameter time 8, where no keyframe is left after the move.
  EXPECT_THROW(
      project->moveParameterKeyFrame(media, media->opacity(), SafeRational(3), SafeRational(4)),
      KeyFrameException);
}

TEST_F(ProjectHandler, EditsEdgeModificationsThroughItsOwnHandler) {
  auto const media = clipOn(first, 0);
  EdgeModCommandHandler* const edges = project->edgeModCommandHandler();
  // The project owns a handler of its own for edge modifications, and asking again gives the same
  // one, so the pointer can be kept for the length of the test.
  ASSERT_NE(dynamic_cast<DefaultEdgeModCommandHandler*>(edges), nullptr);
  EXPECT_EQ(project->edgeModCommandHandler(), edges);

  // The two edges are kept apart under the same name: 10 on the left and 20 on the right, with
  // neither overwriting the other.
  edges->setEdgeModificationLength(Edge::kLeft, "fade", media, SafeRational(10));
  edges->setEdgeModificationLength(Edge::kRight, "fade", media, SafeRational(20));
  EXPECT_EQ(media->leftEdgeModificationLength("fade"), SafeRational(10));
  EXPECT_EQ(media->rightEdgeModificationLength("fade"), SafeRational(20));

  EdgeModification const fade(media->opacity(), FadeInFunc());
  edges->addEdgeModification(Edge::kLeft, "fade", media, fade);
  edges->addEdgeModification(Edge::kRight, "fade", media, fade);
  EXPECT_EQ(media->leftEdgeModifications("fade").size(), 1U);
  // Removing finds the modification by the parameter it drives and hands it back, so that the
  // caller can restore it later.
  EXPECT_EQ(edges->removeEdgeModification(Edge::kLeft, "fade", media, media->opacity()).parameter(),
            media->opacity());
  EXPECT_EQ(
      edges->removeEdgeModification(Edge::kRight, "fade", media, media->opacity()).parameter(),
      media->opacity());
  EXPECT_TRUE(media->leftEdgeModifications("fade").empty());
  EXPECT_TRUE(media->rightEdgeModifications("fade").empty());

  edges->restoreEdgeModification(Edge::kLeft, "fade", media, EdgeModification(fade), 0);
  edges->restoreEdgeModification(Edge::kRight, "fade", media, EdgeModification(fade), 0);
  EXPECT_EQ(media->leftEdgeModifications("fade").size(), 1U);
  EXPECT_EQ(media->rightEdgeModifications("fade").size(), 1U);
}

// Groups nested to their limit, the innermost holding a callout whose tree of vector nodes is a
// chain at its limit, the deepest with a parameter: the document stays within the 256 levels of
// elements that the reader of the XML check (libxml2) takes by default, and parses.
TEST_F(ProjectHandler, ADocumentNestedToBothLimitsStaysReadable) {
  // Nests the groups as deep as allowed; the callout then goes into the innermost one, so both
  // limits add up in a single document.
  NestedGroups const chain = nestedGroups(project, kMaxGroupNesting);
  project->addMedia(first, chain.outermost, 0);
  std::shared_ptr<Callout> const callout(Callout::create(Range<OrvTime>(0, 30), project));
  project->addMedia(chain.innermost->mixer()->newTrack<GenericTrack>(-1), callout, 0);
  refcount_ptr<VectorNode> const root(VectorNode::create(project, "g", std::string("shape")));
  VectorNode* node = root.get();
  // Starts at 1 because the root is the first level. Each new node is made under the one before,
  // and the raw pointer only walks down the chain that the root keeps alive.
  for (int level = 1; level < kMaxVectorNodeNesting; ++level) {
    node = VectorNode::create(project, "g", node);
  }
  node->addValue<double>(project, "x", 5);
  callout->vectorNode()->setValue(refcount_ptr<VectorNode const>(root));

  std::string const document = writeXml(*project);
  // A line's indentation is its element's depth less one.
  std::size_t deepest = 0;
  std::istringstream lines(document);
  for (std::string line; std::getline(lines, line);) {
    // An element without indentation has its first character at 0 and counts as depth 1; one space
    // makes 2. For an empty line the search gives npos, and adding 1 wraps to 0, which cannot
    // raise the maximum.
    deepest = std::max(deepest, line.find_first_not_of(' ') + 1);
  }
  EXPECT_LE(deepest, 256U);
}

TEST_F(ProjectHandler, EditsTheChildrenOfVectorNodesThroughUndoableCommands) {
  // A callout on the first track, drawn from a root holding a rectangle.
  std::shared_ptr<Callout> const callout(Callout::create(Range<OrvTime>(0, 30), project));
  project->addMedia(first, callout, 0);
  refcount_ptr<VectorNode> const root(VectorNode::create(project, "g", std::string("shape")));
  VectorNode::create(project, "rect", root.get());
  callout->vectorNode()->setValue(refcount_ptr<VectorNode const>(root));
  // A second tree, not yet under the root, bound to the same project and carrying a parameter, so
  // that its presence shows in the written document.
  refcount_ptr<VectorNode> const added(VectorNode::create(project, "ellipse", std::string("o")));
  added->addValue<double>(project, "radius-x", 5);
  std::string const before = writeXml(*project);

  // The undo removes the same child again, so the written text has to go back and forth between
  // `before` and `after`.
  auto const add = ScriptedCommand::create(
      [&](CommandHandler* handler) {
        handler->addVectorNodeChild(root, added);
        return true;
      },
      [&](CommandHandler* handler) {
        handler->removeVectorNodeChild(root, added);
        return true;
      });
  ASSERT_TRUE(project->execute(add));
  std::string const after = writeXml(*project);
  EXPECT_NE(after, before);
  // The child refers back to its parent by address, which is what lets a cycle be recognised
  // further down.
  EXPECT_EQ(added->parent(), root.get());
  project->undo();
  EXPECT_EQ(writeXml(*project), before);
  project->redo();
  EXPECT_EQ(writeXml(*project), after);

  // A removal keeps the child alive for its undo, which puts it back.
  auto const kept = std::make_shared<refcount_ptr<VectorNode>>();
  auto const remove = ScriptedCommand::create(
      [&, kept](CommandHandler* handler) {
        *kept = handler->removeVectorNodeChild(root, added);
        return true;
      },
      [&, kept](CommandHandler* handler) {
        handler->addVectorNodeChild(root, *kept);
        return true;
      });
  ASSERT_TRUE(project->execute(remove));
  EXPECT_EQ(writeXml(*project), before);
  EXPECT_EQ(kept->get(), added.get());
  project->undo();
  // The child was the last one, so adding it again at the end gives the same text as before the
  // removal.
  EXPECT_EQ(writeXml(*project), after);
  project->redo();
  EXPECT_EQ(writeXml(*project), before);

  // A cycle is refused through a command, and the project and its history stay as they were.
  std::size_t const undoable = project->commandHistory()->undoCommands().size();
  auto const cycle = ScriptedCommand::create([&](CommandHandler* handler) {
    // The first child of the root is the rectangle. Putting the root under it would make the root
    // its own descendant, and walking such a tree would not end.
    handler->addVectorNodeChild(root->children()[0], root);
    return true;
  });
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->execute(cycle); }),
            "VectorNode::addChild: a node cannot be its own descendant");
  EXPECT_EQ(writeXml(*project), before);
  EXPECT_EQ(project->commandHistory()->undoCommands().size(), undoable);

  // The undo primitives: a child put back at its place, which is then where it stands, and the
  // entry an addition appended taken out, the earlier one kept.
  project->restoreVectorNodeChild(root, added, 0);
  // The children are now the added node at 0 and the rectangle at 1.
  EXPECT_EQ(project->vectorNodeChildIndex(root, added), 0U);
  EXPECT_EQ(project->vectorNodeChildIndex(root, root->children()[1]), 1U);
  // The same node is added a second time, giving three entries with it at both ends. Withdrawing
  // takes the last of them, so two are left and the node is still at index 0.
  project->addVectorNodeChild(root, added);
  project->withdrawVectorNodeChild(root, added);
  ASSERT_EQ(root->children().size(), 2U);
  EXPECT_EQ(root->children()[0], added);
}

// What `call` throws as an `OrvantaException` (or a kind of it), with a failure when it throws
// nothing or something else.
std::optional<std::string> handlerRefusal(std::function<void()> const& call) {
  // Unlike exactRefusal, this accepts exceptions derived from OrvantaException too. An empty
  // answer equals no expected message, so a wrong outcome also fails the caller's comparison.
  try {
    call();
  } catch (OrvantaException const& refusal) {
    return std::string(refusal.what());
  } catch (std::exception const& other) {
    ADD_FAILURE() << "threw \"" << other.what() << "\", no OrvantaException";
    return std::nullopt;
  }
  ADD_FAILURE() << "accepted";
  return std::nullopt;
}

// One row of a table: the name shown when it fails, the call to make, and the message the refusal
// must have.
struct HandlerCase {
  char const* what;
  std::function<void()> call;
  char const* message;
};

TEST_F(ProjectHandler, RefusesAnEmptyArgumentBeforeAnyChange) {
  auto const media = clipOn(first, 0);
  auto const loose = FakeClip::create(project);
  auto const effect = std::make_shared<FakeEffect>("glow", project);
  std::shared_ptr<MediaState> const state = project->mediaState(media);
  std::shared_ptr<Source> const source = testing::statsSource(project, {testing::stillTrack()});
  // Loaded so that the bin has an entry which the source cases could disturb if they got past
  // their check.
  project->loadSource(source);
  EdgeModCommandHandler* const edges = project->edgeModCommandHandler();
  EdgeModification const fade(media->opacity(), FadeInFunc());
  // Null pointers with a type, since a bare nullptr could fit several overloads or deduce the
  // wrong one.
  std::shared_ptr<Media const> const none;
  std::shared_ptr<Track const> const noTrack;
  refcount_ptr<VectorNode> const node(VectorNode::create(project, "g", std::string()));
  refcount_ptr<VectorNode> const child(VectorNode::create(project, "rect", node.get()));

  // Where a call takes several pointers, each has a row of its own with the others valid. The
  // message then proves which argument was looked at, and that a null one is found wherever it is
  // passed.
  HandlerCase const cases[] = {
      {"newVisualMixer", [&] { project->newVisualMixer(std::shared_ptr<VisualMixer>()); },
       "attempting to use a null mixer"},
      {"newAudioMixer", [&] { project->newAudioMixer(std::shared_ptr<AudioMixer>()); },
       "attempting to use a null mixer"},
      {"newMixer", [&] { project->newMixer("spare", nullptr); }, "attempting to use a null mixer"},
      {"removeMixer", [&] { project->removeMixer(nullptr); }, "attempting to use a null mixer"},
      {"newTrack", [&] { project->newTrack(nullptr, -1); }, "attempting to use a null mixer"},
      {"addTrack, mixer", [&] { project->addTrack(nullptr, GenericTrack::create(project), -1); },
       "attempting to use a null mixer"},
      {"addTrack, track", [&] { project->addTrack(main, nullptr, -1); },
       "attempting to use a null track"},
      {"removeTrack", [&] { project->removeTrack(main, nullptr); },
       "attempting to use a null track"},
      {"swapTrackOrder, mixer", [&] { project->swapTrackOrder(nullptr, first, second); },
       "attempting to use a null mixer"},
      {"swapTrackOrder, track", [&] { project->swapTrackOrder(main, first, nullptr); },
       "attempting to use a null track"},
      {"addMedia, track", [&] { project->addMedia(nullptr, loose, 500); },
       "attempting to use a null track"},
      {"addMedia, media", [&] { project->addMedia(first, none, 500); },
       "attempting to use a null media"},
      {"removeMedia at a time", [&] { project->removeMedia(first, none, 0); },
       "attempting to use a null media"},
      {"removeMedia", [&] { project->removeMedia(first, none); }, "attempting to use a null media"},
      {"move", [&] { project->move(first, none, 1); }, "attempting to use a null media"},
      {"trimStart", [&] { project->trimStart(first, none, 1); }, "attempting to use a null media"},
      {"trimStart on no track", [&] { project->trimStart(noTrack, none, 1); },
       "attempting to use a null media"},
      {"trimEnd", [&] { project->trimEnd(first, none, 1); }, "attempting to use a null media"},
      {"trimEnd on no track", [&] { project->trimEnd(noTrack, none, 1); },
       "attempting to use a null media"},
      {"exact stretch", [&] { project->stretch(first, none, SafeRational(2)); },
       "attempting to use a null media"},
      {"stretch", [&] { project->stretch(first, none, 2.0); }, "attempting to use a null media"},
      {"mediaState", [&] { project->mediaState(none); }, "attempting to use a null media"},
      {"restoreMediaState, media", [&] { project->restoreMediaState(none, state); },
       "attempting to use a null media"},
      {"restoreMediaState, state", [&] { project->restoreMediaState(loose, nullptr); },
       "attempting to restore a null media state"},
      {"addLink, media", [&] { project->addLink(none, media); }, "attempting to use a null media"},
      {"addLink, other", [&] { project->addLink(media, none); }, "attempting to use a null media"},
      {"removeLink, media", [&] { project->removeLink(none, media); },
       "attempting to use a null media"},
      {"removeLink, other", [&] { project->removeLink(media, none); },
       "attempting to use a null media"},
      {"addEffect, effectable", [&] { project->addEffect(nullptr, effect); },
       "attempting to use a null effectable"},
      {"addEffect, effect", [&] { project->addEffect(media, nullptr); },
       "trying to add a null effect"},
      {"insertEffect, effectable", [&] { project->insertEffect(nullptr, effect, 0); },
       "attempting to use a null effectable"},
      {"insertEffect, effect", [&] { project->insertEffect(media, nullptr, 0); },
       "trying to insert a null effect"},
      {"swapEffectOrder", [&] { project->swapEffectOrder(nullptr, 0, 0); },
       "attempting to use a null effectable"},
      {"removeEffect, effectable", [&] { project->removeEffect(nullptr, effect); },
       "attempting to use a null effectable"},
      {"removeEffect, effect", [&] { project->removeEffect(media, nullptr); },
       "trying to remove a null effect"},
      {"effectSlot", [&] { project->effectSlot(nullptr, effect); },
       "attempting to use a null effectable"},
      {"restoreEffect, effectable", [&] { project->restoreEffect(nullptr, effect, 0); },
       "attempting to use a null effectable"},
      {"restoreEffect, effect", [&] { project->restoreEffect(media, nullptr, 0); },
       "trying to insert a null effect"},
      {"withdrawEffect, effectable", [&] { project->withdrawEffect(nullptr, effect); },
       "attempting to use a null effectable"},
      {"withdrawEffect, effect", [&] { project->withdrawEffect(media, nullptr); },
       "trying to remove a null effect"},
      {"changeEffectParameterRange", [&] { project->changeEffectParameterRange(nullptr, {}); },
       "attempting to use a null effect"},
      {"moveParameterKeyFrame, parametric",
       [&] {
         project->moveParameterKeyFrame(nullptr, media->opacity(), SafeRational(0),
                                        SafeRational(1));
       },
       "attempting to use a null parametric"},
      {"moveParameterKeyFrame, parameter",
       [&] { project->moveParameterKeyFrame(media, nullptr, SafeRational(0), SafeRational(1)); },
       "attempting to use a null parameter"},
      {"addVectorNodeChild, parent", [&] { project->addVectorNodeChild(nullptr, child); },
       "attempting to use a null vector node"},
      {"addVectorNodeChild, child", [&] { project->addVectorNodeChild(node, nullptr); },
       "attempting to use a null vector node child"},
      {"removeVectorNodeChild, parent", [&] { project->removeVectorNodeChild(nullptr, child); },
       "attempting to use a null vector node"},
      {"removeVectorNodeChild, child", [&] { project->removeVectorNodeChild(node, nullptr); },
       "attempting to use a null vector node child"},
      {"vectorNodeChildIndex, parent", [&] { project->vectorNodeChildIndex(nullptr, child); },
       "attempting to use a null vector node"},
      {"vectorNodeChildIndex, child", [&] { project->vectorNodeChildIndex(node, nullptr); },
       "attempting to use a null vector node child"},
      {"restoreVectorNodeChild, parent",
       [&] { project->restoreVectorNodeChild(nullptr, child, 0); },
       "attempting to use a null vector node"},
      {"restoreVectorNodeChild, child", [&] { project->restoreVectorNodeChild(node, nullptr, 0); },
       "attempting to use a null vector node child"},
      {"withdrawVectorNodeChild, parent", [&] { project->withdrawVectorNodeChild(nullptr, child); },
       "attempting to use a null vector node"},
      {"withdrawVectorNodeChild, child", [&] { project->withdrawVectorNodeChild(node, nullptr); },
       "attempting to use a null vector node child"},
      {"loadSource", [&] { project->loadSource(std::shared_ptr<Source const>()); },
       "attempting to use a null source"},
      {"unloadSource", [&] { project->unloadSource(nullptr); }, "attempting to use a null source"},
      {"sourceIndex", [&] { project->sourceIndex(nullptr); }, "attempting to use a null source"},
      {"restoreSource", [&] { project->restoreSource(nullptr, 0); },
       "attempting to use a null source"},
      {"withdrawSource", [&] { project->withdrawSource(nullptr); },
       "attempting to use a null source"},
      {"changeSourcesFile", [&] { project->changeSourcesFile(nullptr, "other.avi"); },
       "attempting to use a null source"},
      {"renameSourcesFile", [&] { project->renameSourcesFile(nullptr, "other.avi"); },
       "attempting to use a null source"},
      {"dropSourceOffline", [&] { project->dropSourceOffline(nullptr); },
       "attempting to use a null source"},
      {"bringSourceOnline", [&] { project->bringSourceOnline(nullptr); },
       "attempting to use a null source"},
      {"addSourceBinSentry", [&] { project->addSourceBinSentry(nullptr); },
       "attempting to use a null sentry"},
      {"addClipping", [&] { project->addClipping(nullptr); }, "attempting to use a null clipping"},
      {"removeClipping", [&] { project->removeClipping(nullptr); },
       "attempting to use a null clipping"},
      {"setLeftEdgeModificationLength",
       [&] { edges->setEdgeModificationLength(Edge::kLeft, "fade", nullptr, SafeRational(1)); },
       "attempting to use a null target"},
      {"setRightEdgeModificationLength",
       [&] { edges->setEdgeModificationLength(Edge::kRight, "fade", nullptr, SafeRational(1)); },
       "attempting to use a null target"},
      {"addLeftEdgeModification",
       [&] { edges->addEdgeModification(Edge::kLeft, "fade", nullptr, fade); },
       "attempting to use a null target"},
      {"addRightEdgeModification",
       [&] { edges->addEdgeModification(Edge::kRight, "fade", nullptr, fade); },
       "attempting to use a null target"},
      {"removeLeftEdgeModification",
       [&] { edges->removeEdgeModification(Edge::kLeft, "fade", nullptr, media->opacity()); },
       "attempting to use a null target"},
      {"removeRightEdgeModification",
       [&] { edges->removeEdgeModification(Edge::kRight, "fade", nullptr, media->opacity()); },
       "attempting to use a null target"},
      {"restoreLeftEdgeModification",
       [&] {
         edges->restoreEdgeModification(Edge::kLeft, "fade", nullptr, EdgeModification(fade), 0);
       },
       "attempting to use a null target"},
      {"restoreRightEdgeModification",
       [&] {
         edges->restoreEdgeModification(Edge::kRight, "fade", nullptr, EdgeModification(fade), 0);
       },
       "attempting to use a null target"},
  };
  std::string const before = writeXml(*project);
  for (HandlerCase const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(handlerRefusal(c.call), c.message);
    // Compared after each row and not once at the end, so that a change is reported under the call
    // that made it.
    EXPECT_EQ(writeXml(*project), before);
    EXPECT_EQ(project->clipBoard()->size(), 0U);
  }
  // The source bin still answers for its files.
  EXPECT_FALSE(project->sourceBin()->isFileLoaded("other.avi"));
}

TEST_F(ProjectHandler, RefusesWhatIsBoundToAnotherProjectBeforeAnyChange) {
  // Not const, because the test lets go of it at the end to show that nothing in our project still
  // needs it.
  std::shared_ptr<InternalProject> elsewhere = newProject();
  auto const theirMixer = elsewhere->newMixer("theirs");
  auto const theirTrack = elsewhere->newTrack(theirMixer, -1);
  auto const theirPlaced = FakeClip::create(elsewhere);
  elsewhere->addMedia(theirTrack, theirPlaced, 0);
  auto const theirLoose = FakeClip::create(elsewhere);
  auto const theirLooseTrack = GenericTrack::create(elsewhere);
  auto const theirLooseMixer = GenericMixer::create(elsewhere);
  elsewhere->newVisualMixer(640, 480);
  // Made and taken off again, which leaves a visual mixer that is bound to the other project but
  // adopted by none.
  std::shared_ptr<VisualMixer> const theirVisual = elsewhere->removeVisualMixer();
  auto const theirEffect = std::make_shared<FakeEffect>("glow", elsewhere);
  std::shared_ptr<Source> const theirSource =
      testing::statsSource(elsewhere, {testing::stillTrack()});
  auto const theirClipping = Clipping::create(std::weak_ptr<ThreadSafe>(elsewhere));

  auto const ours = clipOn(first, 0);
  auto const loose = FakeClip::create(project);
  auto const ourEffect = std::make_shared<FakeEffect>("glow", project);
  refcount_ptr<VectorNode> const ourNode(VectorNode::create(project, "g", std::string()));
  refcount_ptr<VectorNode> const theirNode(VectorNode::create(elsewhere, "g", std::string()));
  VectorNode::create(elsewhere, "rect", theirNode.get());
  // Our media holding theirs: a group whose own track holds their media, a group whose own
  // mixer holds their track, and a unified media of their halves.
  auto const holding = Group::create(Range<OrvTime>(0, 100), project);
  // Goes through the group's own track and not through the project, whose check would refuse it.
  // That is how the mixed structures in this test can be built at all.
  holding->mixer()->newTrack<GenericTrack>(-1)->addMedia(FakeClip::create(elsewhere), 0);
  auto const holdingTrack = Group::create(Range<OrvTime>(0, 100), project);
  holdingTrack->mixer()->addTrack(GenericTrack::create(elsewhere), -1);
  // The unified media itself is bound to our project and only its two halves are not, so a check
  // of the outer object alone would let it through.
  auto const ofTheirHalves = std::make_shared<UnifiedMedia>(
      AudioTransition::create(100, elsewhere),
      std::make_shared<TextBox>("Theirs", 100, 200.0F, 100.0F, elsewhere), project, true);
  // Our track holding their media, our mixers holding their track or our track holding theirs.
  auto const trackHolding = GenericTrack::create(project);
  // The following objects hide the foreign part one or two levels down: a media on our track, a
  // track in our mixer, a media on a track in our mixer.
  trackHolding->addMedia(FakeClip::create(elsewhere), 0);
  auto const mixerHoldingTrack = GenericMixer::create(project);
  mixerHoldingTrack->addTrack(GenericTrack::create(elsewhere), -1);
  auto const mixerHoldingMedia = GenericMixer::create(project);
  mixerHoldingMedia->newTrack<GenericTrack>(-1)->addMedia(FakeClip::create(elsewhere), 0);
  auto const visualHoldingMedia = VisualMixer::create(640, 480, project);
  visualHoldingMedia->newTrack<VisualTrack>(-1)->addMedia(
      std::make_shared<TextBox>("Theirs", 100, 200.0F, 100.0F, elsewhere), 0);
  auto const edges = project->edgeModCommandHandler();
  EdgeModification const theirFade(theirLoose->opacity(), FadeInFunc());

  // The message names the argument that was refused. Where both belong to the other project, as
  // with their media on their track, it is the track. Media are offered at 500, clear of the clip
  // at 0, so that a collision cannot be the cause.
  HandlerCase const cases[] = {
      {"their media onto our track", [&] { project->addMedia(first, theirLoose, 500); },
       "media doesn't belong to project"},
      {"our group holding their media onto our track",
       [&] { project->addMedia(first, holding, 500); }, "media doesn't belong to project"},
      {"our group holding their track onto our track",
       [&] { project->addMedia(first, holdingTrack, 500); }, "media doesn't belong to project"},
      {"our unified media of their halves onto our track",
       [&] { project->addMedia(first, ofTheirHalves, 500); }, "media doesn't belong to project"},
      {"our group holding their media put back",
       [&] { project->restoreMedia(first, holding, 500); }, "media doesn't belong to project"},
      {"our unified media of their halves put back",
       [&] { project->restoreMedia(first, ofTheirHalves, 500); },
       "media doesn't belong to project"},
      {"our track holding their media into our mixer",
       [&] { project->addTrack(main, trackHolding, -1); }, "media doesn't belong to project"},
      {"our mixer holding their track registered",
       [&] { project->newMixer("holding", mixerHoldingTrack); }, "track doesn't belong to project"},
      {"our mixer holding their media registered",
       [&] { project->newMixer("holding", mixerHoldingMedia); }, "media doesn't belong to project"},
      {"our visual mixer holding their media adopted",
       [&] { project->newVisualMixer(visualHoldingMedia); }, "media doesn't belong to project"},
      {"their parameter on our edge",
       [&] { edges->addEdgeModification(Edge::kRight, "fade", ours, theirFade); },
       "parameter doesn't belong to project"},
      {"their parameter put back on our edge",
       [&] {
         edges->restoreEdgeModification(Edge::kLeft, "fade", ours, EdgeModification(theirFade), 0);
       },
       "parameter doesn't belong to project"},
      {"their edge lengthened",
       [&] { edges->setEdgeModificationLength(Edge::kLeft, "fade", theirLoose, SafeRational(5)); },
       "target doesn't belong to project"},
      {"an edge modification on their media",
       [&] {
         edges->addEdgeModification(Edge::kRight, "fade", theirLoose,
                                    EdgeModification(ours->opacity(), FadeInFunc()));
       },
       "target doesn't belong to project"},
      {"an edge modification taken off their media",
       [&] {
         edges->removeEdgeModification(Edge::kRight, "fade", theirLoose, theirLoose->opacity());
       },
       "target doesn't belong to project"},
      {"our media onto their track", [&] { project->addMedia(theirTrack, loose, 500); },
       "track doesn't belong to project"},
      {"their media off their track", [&] { project->removeMedia(theirTrack, theirPlaced); },
       "track doesn't belong to project"},
      {"their media off at a time", [&] { project->removeMedia(first, theirPlaced, 0); },
       "media doesn't belong to project"},
      {"a move on their track", [&] { project->move(theirTrack, theirPlaced, 5); },
       "track doesn't belong to project"},
      {"a start trim of their media", [&] { project->trimStart(nullptr, theirLoose, 5); },
       "media doesn't belong to project"},
      {"an end trim on their track", [&] { project->trimEnd(theirTrack, theirPlaced, 5); },
       "track doesn't belong to project"},
      {"a stretch on their track", [&] { project->stretch(theirTrack, theirPlaced, 2.0); },
       "track doesn't belong to project"},
      {"a snapshot of their media", [&] { project->mediaState(theirPlaced); },
       "media doesn't belong to project"},
      {"a restore of their media",
       [&] { project->restoreMediaState(theirPlaced, theirPlaced->state()); },
       "media doesn't belong to project"},
      {"a link to their media", [&] { project->addLink(ours, theirLoose); },
       "media doesn't belong to project"},
      {"their track into our mixer", [&] { project->addTrack(main, theirLooseTrack, -1); },
       "track doesn't belong to project"},
      {"our track into their mixer",
       [&] { project->addTrack(theirLooseMixer, GenericTrack::create(project), -1); },
       "mixer doesn't belong to project"},
      {"their track taken off", [&] { project->removeTrack(main, theirTrack); },
       "track doesn't belong to project"},
      {"their mixer's order", [&] { project->swapTrackOrder(theirMixer, theirTrack, theirTrack); },
       "mixer doesn't belong to project"},
      {"their mixer registered", [&] { project->newMixer("theirs", theirLooseMixer); },
       "mixer doesn't belong to project"},
      {"their visual mixer adopted", [&] { project->newVisualMixer(theirVisual); },
       "mixer doesn't belong to project"},
      {"their effect on our media", [&] { project->addEffect(ours, theirEffect); },
       "effect doesn't belong to project"},
      {"our effect on their media", [&] { project->addEffect(theirLoose, ourEffect); },
       "effectable doesn't belong to project"},
      {"their effect put back on our media", [&] { project->restoreEffect(ours, theirEffect, 0); },
       "effect doesn't belong to project"},
      {"where an effect stands on their media", [&] { project->effectSlot(theirLoose, ourEffect); },
       "effectable doesn't belong to project"},
      {"an effect withdrawn from their media",
       [&] { project->withdrawEffect(theirLoose, ourEffect); },
       "effectable doesn't belong to project"},
      {"their node under ours", [&] { project->addVectorNodeChild(ourNode, theirNode); },
       "vector node child doesn't belong to project"},
      {"our node under theirs", [&] { project->addVectorNodeChild(theirNode, ourNode); },
       "vector node doesn't belong to project"},
      {"their node's child taken off",
       [&] { project->removeVectorNodeChild(theirNode, theirNode->children()[0]); },
       "vector node doesn't belong to project"},
      {"where their node's child stands",
       [&] { project->vectorNodeChildIndex(theirNode, theirNode->children()[0]); },
       "vector node doesn't belong to project"},
      {"their node's child put back",
       [&] { project->restoreVectorNodeChild(theirNode, theirNode->children()[0], 0); },
       "vector node doesn't belong to project"},
      {"their node's child withdrawn",
       [&] { project->withdrawVectorNodeChild(theirNode, theirNode->children()[0]); },
       "vector node doesn't belong to project"},
      {"their node put back under ours",
       [&] { project->restoreVectorNodeChild(ourNode, theirNode, 0); },
       "vector node child doesn't belong to project"},
      {"their effect's range",
       [&] {
         project->changeEffectParameterRange(theirEffect, {RationalTime(1), RationalTime(2)});
       },
       "effect doesn't belong to project"},
      {"their keyframe",
       [&] {
         project->moveParameterKeyFrame(theirLoose, theirLoose->opacity(), SafeRational(0),
                                        SafeRational(1));
       },
       "parametric doesn't belong to project"},
      {"their source into our bin", [&] { project->loadSource(theirSource); },
       "source doesn't belong to project"},
      {"their source put back into our bin", [&] { project->restoreSource(theirSource, 0); },
       "source doesn't belong to project"},
      {"where their source stands", [&] { project->sourceIndex(theirSource); },
       "source doesn't belong to project"},
      {"their source withdrawn", [&] { project->withdrawSource(theirSource); },
       "source doesn't belong to project"},
      {"their clipping on our clipboard", [&] { project->addClipping(theirClipping); },
       "clipping doesn't belong to project"},
  };
  std::string const before = writeXml(*project);
  // The other project's document is a baseline as well: a refused call may not have taken anything
  // out of it or altered it either.
  std::string const theirsBefore = writeXml(*elsewhere);
  for (HandlerCase const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(handlerRefusal(c.call), c.message);
    EXPECT_EQ(writeXml(*project), before);
    EXPECT_EQ(writeXml(*elsewhere), theirsBefore);
  }
  EXPECT_EQ(project->clipBoard()->size(), 0U);

  // Nothing of theirs is left behind: our project is still written once theirs is gone.
  elsewhere.reset();
  // Writing walks the whole project. If a foreign object had stayed in it, that object's lock
  // would be gone now and the walk would meet it.
  EXPECT_EQ(writeXml(*project), before);
}

// Whatever a command hands the project of another project's, or of ours holding theirs at any
// depth, is refused before any change: our document and history, and theirs, stay as they were,
// and their later edits never reach our document.
TEST_F(ProjectHandler, ACommandTakesInNothingOfAnotherProjectAtAnyDepth) {
  using Tree = refcount_ptr<VectorNode const>;
  std::shared_ptr<InternalProject> elsewhere = newProject();
  // Our callout, drawn from a root holding a rectangle, its opacity keyframed at 0 and 20.
  std::shared_ptr<Callout> const callout(Callout::create(Range<OrvTime>(0, 30), project));
  project->addMedia(first, callout, 0);
  refcount_ptr<VectorNode> const root(VectorNode::create(project, "g", std::string("shape")));
  VectorNode::create(project, "rect", root.get());
  callout->vectorNode()->setValue(Tree(root));
  std::shared_ptr<InterpolatingParam<double>> const ourOpacity = callout->opacity();
  // Opacity goes from 1 at time 0 to 0.5 at time 20, which gives 0.75 halfway between; the last
  // part of the test relies on that value.
  ourOpacity->setKeyFrame(RationalTime(20), 0.5, RationalTime(0));
  // Their callout, its opacity keyframed at 0 and 10; their tree and parameter.
  std::shared_ptr<Callout> const theirCallout(Callout::create(Range<OrvTime>(0, 30), elsewhere));
  elsewhere->addMedia(elsewhere->newTrack(elsewhere->newMixer("theirs"), -1), theirCallout, 0);
  std::shared_ptr<InterpolatingParam<double>> const theirOpacity = theirCallout->opacity();
  // Their keyframe is at 10, where ours has none. Had it come in, our value at 10 would no longer
  // be the blended one.
  theirOpacity->setKeyFrame(RationalTime(10), 0.9, RationalTime(0));
  refcount_ptr<VectorNode> const theirRoot(VectorNode::create(elsewhere, "g", std::string()));
  auto const theirParameter =
      std::make_shared<InterpolatingParam<double>>(elsewhere, "width", nullptr);
  // Ours holding theirs two levels down: a node, and a parameter (moved there once held).
  TreesHoldingTheirs const planted(project, elsewhere);
  refcount_ptr<VectorNode> const& holdingTheirNode = planted.holdingTheirNode;
  refcount_ptr<VectorNode> const& holdingTheirParameter = planted.holdingTheirParameter;

  // A host's command of one step, which it runs through the handler or on the model directly.
  auto const hostCommand = [](std::function<void(CommandHandler&)> step) {
    // The step is moved into the command, which outlives this call. No undo is given, because the
    // commands that use ours are refused and are never recorded.
    return ScriptedCommand::create([step = std::move(step)](CommandHandler* handler) {
      step(*handler);
      return true;
    });
  };
  constexpr char kChild[] = "vector node child doesn't belong to project";
  constexpr char kTree[] = "vector node doesn't belong to project";
  constexpr char kKeyFrame[] = "keyframe doesn't belong to project";
  struct Case {
    char const* what;
    std::shared_ptr<Command> command;
    char const* message;
  };
  Case const cases[] = {
      {"ours holding their node added under our root",
       AddVectorNodeChildCmd::create(root, holdingTheirNode), kChild},
      {"ours holding their parameter added under our root",
       AddVectorNodeChildCmd::create(root, holdingTheirParameter), kChild},
      {"ours holding their node put back under our root", hostCommand([&](CommandHandler& handler) {
         handler.restoreVectorNodeChild(root, holdingTheirNode, 0);
       }),
       kChild},
      {"their tree into our callout", hostCommand([&](CommandHandler& handler) {
         handler.setAttributeValue<Tree>(callout->vectorNode(), Tree(theirRoot));
       }),
       kTree},
      {"ours holding their node into our callout", hostCommand([&](CommandHandler& handler) {
         handler.setAttributeValue<Tree>(callout->vectorNode(), Tree(holdingTheirNode));
       }),
       kTree},
      {"ours holding their parameter into our callout", hostCommand([&](CommandHandler& handler) {
         handler.setAttributeValue<Tree>(callout->vectorNode(), Tree(holdingTheirParameter));
       }),
       kTree},
      {"their parameter on our root",
       hostCommand([&](CommandHandler&) { root->addParameter<double>(theirParameter); }),
       "parameter doesn't belong to project"},
      {"their keyframe on our opacity", hostCommand([&](CommandHandler&) {
         ourOpacity->setKeyFrame(theirOpacity->keyFrameAtTime(RationalTime(10)));
       }),
       kKeyFrame},
      {"their keyframe in place of ours", hostCommand([&](CommandHandler&) {
         ourOpacity->replaceKeyFrame(RationalTime(20),
                                     theirOpacity->keyFrameAtTime(RationalTime(10)));
       }),
       kKeyFrame},
  };
  std::string const ours = writeXml(*project);
  std::string const theirs = writeXml(*elsewhere);
  std::size_t const undoable = project->commandHistory()->undoCommands().size();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // What a command changed before it threw is not taken back. The unchanged documents therefore
    // show that each refusal came before the first change.
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { project->execute(c.command); }), c.message);
    EXPECT_EQ(writeXml(*project), ours);
    EXPECT_EQ(project->commandHistory()->undoCommands().size(), undoable);
    EXPECT_EQ(writeXml(*elsewhere), theirs);
  }

  // Their edit of the keyframe our command was refused changes their document alone.
  ASSERT_TRUE(elsewhere->execute(hostCommand(
      [&](CommandHandler&) { theirOpacity->setKeyFrameValue(RationalTime(10), 0.25); })));
  // Their edit did take effect, so the checks after it compare against a document that really
  // changed.
  EXPECT_NE(writeXml(*elsewhere), theirs);
  // The blend of ours alone: 1 + (0.5 - 1) * 10/20 = 0.75. Their keyframe now holds 0.25 at this
  // time and does not show here.
  EXPECT_EQ(ourOpacity->valueAtTime(RationalTime(10)), 0.75);
  EXPECT_EQ(writeXml(*project), ours);
  // Nothing of theirs is left behind: ours is still written once theirs is gone.
  elsewhere.reset();
  EXPECT_EQ(writeXml(*project), ours);
}

// A tree built in another project and moved into ours takes every keyframe of its parameters
// along, with their metadata: one handed out, one kept as plain data, the interpolater
// parameter's. Set into our callout by a command, our commands store them again, our writer
// holds their reads off, and they read once the project they were made in is gone.
TEST_F(ProjectHandler, ATreeMovedInTakesTheKeyFramesOfItsParametersAlong) {
  using Tree = refcount_ptr<VectorNode const>;
  using Interpolaters = Parameter<std::shared_ptr<Interpolater<double>>>;
  std::shared_ptr<InternalProject> elsewhere = newProject();
  // Built there: a rectangle whose width is keyframed at 0 and at 10 (handed out, with a note),
  // blending by the step interpolater from 5 on.
  refcount_ptr<VectorNode> const root(VectorNode::create(elsewhere, "g", std::string("shape")));
  // The raw pointer is only for reaching the node; the root keeps the rectangle alive.
  VectorNode* const rect = VectorNode::create(elsewhere, "rect", root.get());
  rect->addValue<double>(elsewhere, "width", 30);
  std::shared_ptr<Parameter<double>> const width = rect->parameter<double>("width");
  width->setKeyFrame(RationalTime(10), 60.0, RationalTime(0));
  // From here on the keyframe is shared between the parameter and this test. The move to our
  // project has to reach this very object, as the test goes on using it.
  std::shared_ptr<KeyFrame<double>> const handedOut = width->keyFrameAtTime(RationalTime(10));
  handedOut->addMetaData("note", "wide");
  // The interpolater is itself chosen by a parameter with keyframes of its own, a second layer
  // that the move has to cover as well.
  auto const interpolaters =
      std::dynamic_pointer_cast<Interpolaters>(width->interpolaterParameter());
  interpolaters->setKeyFrame(RationalTime(5), LeftInterpolater<double>::instance(),
                             RationalTime(0));

  // Rebinds the tree to our project's lock. It has to come before the command, since a tree bound
  // elsewhere is refused as a value for the callout.
  root->switchThreadsafe(project);
  std::shared_ptr<Callout> const callout(Callout::create(Range<OrvTime>(0, 30), project));
  project->addMedia(first, callout, 0);
  ASSERT_TRUE(project->execute(ScriptedCommand::create([&](CommandHandler* handler) {
    handler->setAttributeValue<Tree>(callout->vectorNode(), Tree(root));
    return true;
  })));
  std::string const placed = writeXml(*project);

  // Each keyframe put back where it stood, by the parameter that stores it.
  ASSERT_TRUE(project->execute(ScriptedCommand::create([&](CommandHandler*) {
    // A keyframe still bound to the other project would be refused here. The four calls take
    // keyframes out and put the same ones back, so the document must read as before.
    EXPECT_NO_THROW(width->replaceKeyFrame(RationalTime(10), handedOut));
    EXPECT_NO_THROW(width->setKeyFrame(width->removeKeyFrame(RationalTime(0))));
    EXPECT_NO_THROW(interpolaters->replaceKeyFrame(RationalTime(0),
                                                   interpolaters->keyFrameAtTime(RationalTime(0))));
    EXPECT_NO_THROW(interpolaters->setKeyFrame(interpolaters->removeKeyFrame(RationalTime(5))));
    return true;
  })));
  EXPECT_EQ(writeXml(*project), placed);

  // Our writer holds a read of the keyframe on another thread off until it ends.
  ReadWriteMutex const& mutex = *project->mutex();
  std::string note;
  // Declared outside the command, because the thread can finish only after the command has ended
  // and released the lock.
  std::jthread reader;
  ASSERT_TRUE(project->execute(ScriptedCommand::create([&](CommandHandler*) {
    reader = std::jthread([&] { note = handedOut->metaDataValue("note"); });
    // The command does not return before the reader is seen waiting, which proves that the
    // keyframe's read goes through our project's lock.
    EXPECT_TRUE(eventually([&] { return mutex.waitingReaders() == 1; }));
    return true;
  })));
  // The note is written by the other thread, so it may be read only after the join.
  reader.join();
  EXPECT_EQ(note, "wide");

  elsewhere.reset();
  // The read no longer touches the project the keyframe was made in; if it did, it would find that
  // project's lock gone.
  EXPECT_EQ(handedOut->metaDataValue("note"), "wide");
  // This keyframe had no metadata, and asking for an absent name gives an empty text, not an
  // exception.
  EXPECT_EQ(width->keyFrameAtTime(RationalTime(0))->metaDataValue("note"), "");
  EXPECT_EQ(writeXml(*project), placed);
}

// Putting a media back checks its source wherever the timeline shows the track: on a track of
// the timeline's mixers, or inside a group placed there; off the timeline, the undo of a removal
// may return a media whose source was unloaded since.
TEST_F(ProjectHandler, PutsBackAMediaOfASourceNotInTheBinOnlyOffTheTimeline) {
  // Made for our project but left out of its bin, which is the state after a source has been
  // unloaded.
  std::shared_ptr<Source> const notLoaded =
      testing::statsSource(project, {testing::videoTrack({0, 90})});
  // A fresh copy for each attempt, because a media that is already on a track could not be placed
  // again.
  auto const picture = [&] { return sharedClone(notLoaded->mediaForTrackNumber(0)); };
  auto const placedGroup = Group::create(Range<OrvTime>(0, 100), project);
  auto const insidePlaced = placedGroup->mixer()->newTrack<GenericTrack>(-1);
  project->addMedia(second, placedGroup, 0);
  auto const looseGroup = Group::create(Range<OrvTime>(0, 100), project);
  auto const insideLoose = looseGroup->mixer()->newTrack<GenericTrack>(-1);
  auto const offTimeline = GenericTrack::create(project);

  std::string const before = writeXml(*project);
  // A track on a mixer of the timeline and a track inside a placed group. The conversion gives the
  // list one element type.
  for (std::shared_ptr<Track> const& shown : {first, std::shared_ptr<Track>(insidePlaced)}) {
    EXPECT_EQ(handlerRefusal([&] { project->restoreMedia(shown, picture(), 0); }),
              "attempting to add a media whose source doesn't belong to the project");
    EXPECT_EQ(shown->numMedias(), 0);
  }
  EXPECT_EQ(writeXml(*project), before);

  for (std::shared_ptr<Track> const& hidden :
       {std::shared_ptr<Track>(insideLoose), std::shared_ptr<Track>(offTimeline)}) {
    project->restoreMedia(hidden, picture(), 0);
    EXPECT_EQ(hidden->numMedias(), 1);
  }
  // Both media were taken, yet the text is the same: the group and the track that got them are not
  // part of the document.
  EXPECT_EQ(writeXml(*project), before);
}

// Whatever comes onto the timeline passes the add-media guard as a media placed there does, with
// all it holds at any depth (a group's media, a unified media's halves): a track put into a mixer
// the timeline shows (one of its own, or a group's lying on a track shown so) and a mixer
// registered or adopted. The guard asks first, before the timeline's own refusals. A track put
// into a mixer the timeline does not show is not asked about, as a media put back off the
// timeline is not; the mixer is, once it comes on.
TEST_F(ProjectHandler, PutsATrackOrAMixerOnTheTimelineOnlyWhileTheBinHoldsItsSources) {
  constexpr char kForeign[] =
      "attempting to add a media whose source doesn't belong to the project";
  // Track 0 is the picture and track 1 the sound, as the two helpers below take them. The source
  // is not in the bin until late in the test.
  std::shared_ptr<Source> const source = testing::statsSource(
      project, {testing::videoTrack({0, 90}), testing::audioTrack({0, 90}, 2)});
  auto const picture = [&] {
    // A new copy per call, cast to the type the unified media needs.
    return std::dynamic_pointer_cast<VisualMedia>(sharedClone(source->mediaForTrackNumber(0)));
  };
  auto const sound = [&] {
    return std::dynamic_pointer_cast<AudioMedia>(sharedClone(source->mediaForTrackNumber(1)));
  };
  // Puts the media on a track that is not in a mixer of the timeline, where the project's guard is
  // not asked, and returns the track so that the call can stand inside another.
  auto const holding = [](std::shared_ptr<Track> const& track,
                          std::shared_ptr<Media> const& media) {
    track->addMedia(media, 0);
    return track;
  };
  // The picture inside a group inside a group.
  auto const nested = [&] {
    auto const inner = Group::create(Range<OrvTime>(0, 90), project);
    holding(inner->mixer()->newTrack<GenericTrack>(-1), picture());
    auto const outer = Group::create(Range<OrvTime>(0, 90), project);
    holding(outer->mixer()->newTrack<GenericTrack>(-1), inner);
    return outer;
  };
  // The project already has both mixers, so adopting another would also meet the timeline's own
  // refusal. The message expected is that of the guard, which shows that it is asked first.
  project->newVisualMixer(640, 480);
  project->newAudioMixer(48000, 16, 2);
  // A placed group holding a group.
  auto const placedGroup = Group::create(Range<OrvTime>(0, 100), project);
  auto const innerGroup = Group::create(Range<OrvTime>(0, 100), project);
  holding(placedGroup->mixer()->newTrack<GenericTrack>(-1), innerGroup);
  project->addMedia(second, placedGroup, 0);

  // Complete mixers with tracks and media in them, standing outside the timeline. Adopting one
  // would bring in all it holds with a single call.
  auto const visual = VisualMixer::create(640, 480, project);
  visual->addTrack(holding(VisualTrack::create(project), picture()), -1);
  auto const audio = AudioMixer::create(48000, 16, 2, project);
  audio->addTrack(holding(AudioTrack::create(project), sound()), -1);
  auto const named = GenericMixer::create(project);
  named->addTrack(holding(GenericTrack::create(project), nested()), -1);
  std::shared_ptr<Track> const visualTrack = holding(VisualTrack::create(project), picture());
  std::shared_ptr<Track> const unifiedTrack =
      holding(GenericTrack::create(project),
              std::make_shared<UnifiedMedia>(sound(), picture(), project, true));
  std::shared_ptr<Track> const intoPlaced = holding(GenericTrack::create(project), picture());
  std::shared_ptr<Track> const intoInner = holding(GenericTrack::create(project), nested());
  // Adopting comes first: once the source is in the bin, the visual track goes into the visual
  // mixer adopted.
  HandlerCase const cases[] = {
      {"a visual mixer adopted", [&] { project->newVisualMixer(visual); }, kForeign},
      {"an audio mixer adopted", [&] { project->newAudioMixer(audio); }, kForeign},
      {"a mixer registered", [&] { project->newMixer("extra", named); }, kForeign},
      {"a visual track into the visual mixer",
       [&] { project->addTrack(project->visualMixer(), visualTrack, 0); }, kForeign},
      {"a track of a unified media into a named mixer",
       [&] { project->addTrack(main, unifiedTrack, -1); }, kForeign},
      {"a track into a placed group's mixer",
       [&] { project->addTrack(placedGroup->mixer(), intoPlaced, -1); }, kForeign},
      {"a track into the mixer of a group inside a placed group",
       [&] { project->addTrack(innerGroup->mixer(), intoInner, -1); }, kForeign},
  };
  std::string const before = writeXml(*project);
  for (HandlerCase const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(handlerRefusal(c.call), c.message);
    EXPECT_EQ(writeXml(*project), before);
  }
  for (std::shared_ptr<Track> const& track : {visualTrack, unifiedTrack, intoPlaced, intoInner}) {
    // A refused track is free: it has no parent, so the same object can be offered again further
    // down.
    EXPECT_TRUE(track->parentMixer().expired());
  }
  EXPECT_EQ(project->timeline()->mixer("extra"), nullptr);

  // Off the timeline, nothing is asked until the mixer comes on.
  auto const looseMixer = GenericMixer::create(project);
  auto const looseGroup = Group::create(Range<OrvTime>(0, 100), project);
  // Accepted, since neither mixer is shown. The question is only put off: registering the loose
  // mixer a few lines below is refused because of this track.
  project->addTrack(looseMixer, holding(GenericTrack::create(project), picture()), -1);
  project->addTrack(looseGroup->mixer(), holding(GenericTrack::create(project), picture()), -1);
  EXPECT_EQ(looseMixer->numTracks(), 1);
  EXPECT_EQ(looseGroup->mixer()->numTracks(), 1);
  EXPECT_EQ(handlerRefusal([&] { project->newMixer("loose", looseMixer); }), kForeign);
  EXPECT_EQ(writeXml(*project), before);

  // With the source in the bin, each comes on.
  project->loadSource(source);
  // Makes room for the two mixers to be adopted, as the guard no longer stands in front of the
  // timeline's refusal to take a second one.
  project->removeVisualMixer();
  project->removeAudioMixer();
  // The same calls run again, in the same order, and now succeed. Each looks its mixer up when it
  // runs, so the visual track goes into the mixer adopted by the first row.
  for (HandlerCase const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NO_THROW(c.call());
  }
  project->newMixer("loose", looseMixer);
  EXPECT_EQ(project->visualMixer(), visual);
  EXPECT_EQ(project->audioMixer(), audio);
  EXPECT_EQ(project->timeline()->mixer("extra"), named);
  EXPECT_EQ(project->timeline()->mixer("loose"), looseMixer);
  // Proves that order: the parent is the adopted mixer and not the one the project started the
  // test with.
  EXPECT_EQ(visualTrack->parentMixer().lock(), visual);
  EXPECT_EQ(unifiedTrack->parentMixer().lock(), main);
  EXPECT_EQ(intoPlaced->parentMixer().lock(), placedGroup->mixer());
  EXPECT_EQ(intoInner->parentMixer().lock(), innerGroup->mixer());
}

TEST(ProjectXml, WritesANewProjectWhole) {
  // The whole text is compared, spaces included, so a change in the written form shows up here at
  // once. The rate appears in lowest terms, 60/2 as 30/1, and the timeline's part comes from a
  // shared constant.
  EXPECT_EQ(writeXml(*Project::create(60, 2)),
            "<Project id=\"1\" editRate=\"30/1\" version=\"2.0\" >\n"
            " <Author></Author>\n"
            " <Comment></Comment>\n"
            " <System></System>\n"
            " <SourceBin id=\"2\"  />\n" +
                kNewTimelineElement + "</Project>\n");
}

}  // namespace
}  // namespace Orvanta
