#include "orvanta/project/Project.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/history/Command.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/ScriptedCommand.h"
#include "support/threads/Signal.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::eventually;
using testing::exactRefusal;
using testing::ScriptedCommand;
using testing::Signal;
using testing::throwsTheVeryException;
using testing::UpdateCounter;
using Entries = std::vector<std::shared_ptr<Command const>>;

std::shared_ptr<Command> doing() {
  return ScriptedCommand::create([](CommandHandler*) { return true; });
}

// A project, as a host makes it, with three commands done through it, and the history the host
// reaches through it.
class HostUndoLimit : public ::testing::Test {
 protected:
  static std::shared_ptr<Project> projectHaving(std::vector<std::shared_ptr<Command>> const& done) {
    std::shared_ptr<Project> made = Project::create(30, 1);
    for (auto const& command : done) {
      made->execute(command);
    }
    return made;
  }

  std::vector<std::shared_ptr<Command>> const commands{doing(), doing(), doing()};
  std::shared_ptr<Project> project = projectHaving(commands);
  std::shared_ptr<CommandHistory> const history = project->commandHistory();
};

// The limit is the history's own setting: a host sets it with no lock, or under the write lock it
// holds already (the lock re-enters), and the oldest entries beyond it go at once, reported once.
TEST_F(HostUndoLimit, IsSetWithoutALockAndUnderTheHostsOwnWriteLock) {
  std::vector<std::pair<char const*, std::function<void(int)>>> const hosts{
      {"without a lock", [this](int limit) { project->commandHistory()->setUndoLimit(limit); }},
      {"under the host's write lock",
       [this](int limit) {
         ProjectWriter::Lock const writing(*project->mutex());
         project->commandHistory()->setUndoLimit(limit);
       }},
  };
  for (auto const& [name, setLimit] : hosts) {
    SCOPED_TRACE(name);
    project = projectHaving(commands);
    UpdateCounter reports;
    project->commandHistory()->attach(&reports);

    setLimit(2);
    EXPECT_EQ(project->commandHistory()->undoLimit(), 2);
    EXPECT_EQ(project->commandHistory()->undoCommands(), (Entries{commands[1], commands[2]}));
    EXPECT_EQ(reports.count(), 1);
    setLimit(0);
    EXPECT_EQ(project->commandHistory()->undoCommands(), Entries{});
    EXPECT_EQ(reports.count(), 2);

    // The limit holds for what the project runs next.
    setLimit(1);
    project->execute(commands[0]);
    project->execute(commands[1]);
    EXPECT_EQ(project->commandHistory()->undoCommands(), Entries{commands[1]});
    project->commandHistory()->detach(&reports);
  }
}

// While a command runs on another thread, setting the limit waits for it like a command of its
// own: it trims once the command has been recorded and its writer has left.
TEST_F(HostUndoLimit, WaitsForTheWriterOfAnotherThread) {
  std::mutex eventsMutex;
  std::vector<std::string> events;
  auto const event = [&](std::string text) {
    std::lock_guard<std::mutex> const lock(eventsMutex);
    events.push_back(std::move(text));
  };
  Signal inside;
  Signal release;
  auto const holding = ScriptedCommand::create([&](CommandHandler*) {
    inside.set();
    EXPECT_TRUE(release.wait());
    event("command leaves");
    return true;
  });
  std::string refusal;
  Signal limited;
  // Declared first, joined last: a failed assertion below lets the command leave within the
  // bound, and the limit is then set.
  std::jthread limiter;
  std::jthread writer([&] { project->execute(holding); });
  ASSERT_TRUE(inside.wait());
  limiter = std::jthread([&] {
    try {
      history->setUndoLimit(1);
      event("limit set");
    } catch (std::exception const& thrown) {
      refusal = thrown.what();
    }
    limited.set();
  });
  ASSERT_TRUE(
      eventually([&] { return project->mutex()->waitingWriters() == 1 || limited.isSet(); }));
  EXPECT_FALSE(limited.isSet()) << "set while a command held the write lock";
  EXPECT_EQ(history->numUndoCommands(), 3U);
  release.set();
  ASSERT_TRUE(limited.wait());
  writer.join();
  limiter.join();

  EXPECT_EQ(refusal, "");
  EXPECT_EQ(events, (std::vector<std::string>{"command leaves", "limit set"}));
  EXPECT_EQ(history->undoLimit(), 1);
  EXPECT_EQ(history->undoCommands(), Entries{holding});
}

// A thread that reads the project cannot take its write lock, and a history whose project is
// gone has no lock to take: both are refused and nothing changes.
TEST_F(HostUndoLimit, IsRefusedUnderAReadLockAndOnceTheProjectIsGone) {
  {
    ProjectReadLock const reading(project);
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { history->setUndoLimit(0); }),
              "write lock requested while holding a read lock");
  }
  EXPECT_EQ(history->undoLimit(), -1);
  EXPECT_EQ(history->numUndoCommands(), 3U);

  project.reset();
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { history->setUndoLimit(0); }),
            "history change requested without holding the project's write lock");
  EXPECT_EQ(history->undoLimit(), -1);
  EXPECT_EQ(history->numUndoCommands(), 3U);
}

// After a fatal failure (a pair that could not take back its first half), setting the limit
// throws that very failure again, without a lock as under the host's write lock, and changes
// nothing.
TEST_F(HostUndoLimit, AfterAFatalFailureThrowsThatFailure) {
  auto const stuck =
      ScriptedCommand::create([](CommandHandler*) { return true; },
                              [](CommandHandler*) -> bool { throw std::runtime_error("stuck"); });
  auto const failing =
      ScriptedCommand::create([](CommandHandler*) -> bool { throw std::runtime_error("failed"); });
  std::exception_ptr fatal;
  try {
    project->execute(CommandPair::create(stuck, failing));
  } catch (OrvantaFatalException const&) {
    fatal = std::current_exception();
  }
  ASSERT_NE(fatal, nullptr);
  Entries const entries = history->undoCommands();

  auto const expectTheFatalFailure = [&] {
    EXPECT_TRUE(throwsTheVeryException<OrvantaFatalException>(fatal, [&] {
      history->setUndoLimit(0);
    })) << "the very exception the failed command threw";
    EXPECT_EQ(history->undoLimit(), -1);
    EXPECT_EQ(history->undoCommands(), entries);
  };
  {
    SCOPED_TRACE("without a lock");
    expectTheFatalFailure();
  }
  {
    SCOPED_TRACE("under the host's write lock");
    ProjectWriter::Lock const writing(*project->mutex());
    expectTheFatalFailure();
  }
}

}  // namespace
}  // namespace Orvanta
