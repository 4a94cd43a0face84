/*
 * Checks when queued updates run, wait or are dropped, using a real queue over a recording
 * handler. The tests push scripted updates whose callbacks append to a shared log, open and end
 * update or ignore scopes, then compare the log, the queue's size and its depth. Bare braces mark
 * where a scope's destructor runs, so an expectation right after a closing brace sees the effect
 * of that end.
 */
#include "orvanta/project/UpdateQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvanta/model/NotifyDelay.h"
#include "support/commands/RecordingCommandHandler.h"
#include "support/commands/ScriptedCommand.h"

namespace Orvanta {
namespace {

using testing::RecordingCommandHandler;
using testing::ScriptedUpdate;
using Lines = std::vector<std::string>;

class UpdateQueueTest : public ::testing::Test {
 protected:
  // An update that logs `name`, whether it runs inside a notification delay, and the handler
  // it was given.
  std::shared_ptr<ScriptedUpdate> logged(std::string const& name) {
    return ScriptedUpdate::create([this, name](CommandHandler* given) {
      EXPECT_EQ(given, &handler);
      log.push_back(name + (NotifyDelay::isActive() ? " delayed" : ""));
    });
  }

  RecordingCommandHandler handler;
  // Declared after the handler whose address it takes, so that it is destroyed first.
  UpdateQueue queue{&handler};
  Lines log;
};

TEST_F(UpdateQueueTest, DropsWhatIsPushedOutsideEveryScope) {
  queue.push(logged("dropped"));
  EXPECT_EQ(queue.size(), 0U);
  { auto const scope = queue.startUpdateScope(); }
  EXPECT_TRUE(log.empty());
}

TEST_F(UpdateQueueTest, RunsTheQueueOnceInPushOrderWhenTheOutermostScopeEnds) {
  {
    auto const outer = queue.startUpdateScope();
    queue.push(logged("first"));
    {
      auto const inner = queue.startUpdateScope();
      queue.push(logged("second"));
      queue.push(nullptr);
    }
    EXPECT_TRUE(log.empty()) << "an inner scope runs nothing";
    EXPECT_EQ(queue.updateDepth(), 1);
  }
  // The null push leaves no entry and does not disturb the flush.
  EXPECT_EQ(log, (Lines{"first delayed", "second delayed"}));
  EXPECT_EQ(queue.size(), 0U);
  EXPECT_EQ(queue.updateDepth(), 0);
}

TEST_F(UpdateQueueTest, RunsWhatARunningUpdatePushesInTheSameFlush) {
  {
    auto const scope = queue.startUpdateScope();
    queue.push(ScriptedUpdate::create([this](CommandHandler*) {
      log.push_back("first");
      queue.push(logged("pushed by first"));
      // A scope an update opens and ends is an inner one.
      auto const inner = queue.startUpdateScope();
    }));
    queue.push(logged("second"));
  }
  // The nested push lands behind "second", which was already queued, and the inner scope's end did
  // not flush it early. "first" has no suffix because its callback logs the bare word.
  EXPECT_EQ(log, (Lines{"first", "second delayed", "pushed by first delayed"}));
}

TEST_F(UpdateQueueTest, ACopiedScopeCountsAsAnotherScope) {
  // Held by pointer so that reset can end the original while the copy still lives.
  auto original = std::make_unique<UpdateQueue::UpdateScope>(queue.startUpdateScope());
  queue.push(logged("update"));
  {
    UpdateQueue::UpdateScope const copy(*original);
    EXPECT_EQ(queue.updateDepth(), 2);
    original.reset();
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (Lines{"update delayed"}));
}

TEST_F(UpdateQueueTest, AnEndedScopeEndsOnce) {
  auto scope = queue.startUpdateScope();
  queue.push(logged("update"));
  scope.end();
  EXPECT_EQ(log, (Lines{"update delayed"}));
  EXPECT_EQ(queue.updateDepth(), 0);
  // A second scope is opened so that an end counted twice would show, as depth 0 instead of 1.
  auto const other = queue.startUpdateScope();
  scope.end();
  EXPECT_EQ(queue.updateDepth(), 1);
}

TEST_F(UpdateQueueTest, TheOutermostIgnoreScopeDropsTheQueueWhateverPushedIt) {
  auto update = std::make_unique<UpdateQueue::UpdateScope>(queue.startUpdateScope());
  {
    auto const ignore = queue.startIgnoreScope();
    queue.push(logged("under both"));
    { auto const inner = queue.startIgnoreScope(); }
    EXPECT_EQ(queue.size(), 1U) << "an inner ignore scope drops nothing";
  }
  EXPECT_EQ(queue.size(), 0U);
  // The update scope now ends on an emptied queue, so nothing is logged.
  update.reset();
  EXPECT_TRUE(log.empty());

  // An ignore scope alone also queues; the end of an update scope inside it still runs.
  auto const ignore = queue.startIgnoreScope();
  queue.push(logged("under ignore"));
  { auto const scope = queue.startUpdateScope(); }
  // The ignore scope is still open here, so the update ran before that scope's end could drop it.
  EXPECT_EQ(log, (Lines{"under ignore delayed"}));
}

TEST_F(UpdateQueueTest, AFailingUpdateStaysInFrontAndTheScopeStopsCounting) {
  int runs = 0;
  auto scope = queue.startUpdateScope();
  queue.push(ScriptedUpdate::create([&](CommandHandler*) {
    if (++runs == 1) {
      throw std::runtime_error("update failed");
    }
    log.push_back("retried");
  }));
  queue.push(logged("behind"));

  EXPECT_THROW(scope.end(), std::runtime_error);
  EXPECT_EQ(queue.updateDepth(), 0);
  // The update that threw was not removed, and the one behind it was not reached.
  EXPECT_EQ(queue.size(), 2U);
  EXPECT_FALSE(NotifyDelay::isActive()) << "the failed update's delay ended";

  { auto const next = queue.startUpdateScope(); }
  EXPECT_EQ(log, (Lines{"retried", "behind delayed"}));
}

TEST_F(UpdateQueueTest, AScopeEndingDuringUnwindingDropsWhatItsUpdatesThrow) {
  // The logic_error unwinds through the scope, whose end runs the update that throws the
  // runtime_error. An exception leaving a destructor during unwinding would call std::terminate,
  // so only the first may arrive here.
  EXPECT_THROW(
      {
        auto const scope = queue.startUpdateScope();
        queue.push(
            ScriptedUpdate::create([](CommandHandler*) { throw std::runtime_error("second"); }));
        throw std::logic_error("first");
      },
      std::logic_error);
  EXPECT_EQ(queue.updateDepth(), 0);
  EXPECT_EQ(queue.size(), 1U);
}

TEST_F(UpdateQueueTest, ClearingReleasesTheQueuedCommandsUnrun) {
  std::weak_ptr<ScriptedUpdate> watched;
  auto const scope = queue.startUpdateScope();
  auto update = logged("never");
  watched = update;
  // Moved so that the test keeps no strong reference, and expiry depends on the queue letting go.
  queue.push(std::move(update));
  queue.clear();
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(queue.size(), 0U);
}

}  // namespace
}  // namespace Orvanta
