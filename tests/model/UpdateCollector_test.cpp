/*
 * Checks when observers hear of changes made while a `Collection` is open. A change is held back
 * until a collection on the same thread ends, and then told once per changed object; with none
 * open it is told at once. The destructor of `Collection` does the notifying, so the tests make
 * their observers before the scope and read the log or the count once it has closed. An end that
 * fails leaves its objects collected, and the next collection to end tells them.
 */
#include "orvanta/model/UpdateCollector.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/model/Subject.h"
#include "support/commands/ChangingSubject.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::ChangingSubject;
using testing::UpdateCounter;

bool collecting() {
  return UpdateCollector::instance()->isCollecting();
}

TEST(UpdateCollector, NotifiesEachChangedObjectOnceWhenTheCollectionEnds) {
  std::vector<std::string> log;
  auto a = std::make_shared<ChangingSubject>();
  auto b = std::make_shared<ChangingSubject>();
  auto muted = std::make_shared<ChangingSubject>();
  UpdateCounter seesA([&] { log.push_back("a"); });
  UpdateCounter seesB([&] { log.push_back("b"); });
  UpdateCounter seesMuted;
  a->attach(&seesA);
  b->attach(&seesB);
  muted->attach(&seesMuted);

  EXPECT_FALSE(collecting());
  {
    UpdateCollector::Collection batch;
    EXPECT_TRUE(collecting());
    // Three changes of `b` around one of `a` give the log b, a: a repeat neither adds an entry nor
    // moves the first one back.
    b->change();
    a->change();
    b->change();
    b->change();
    // Locals die in reverse order, so the disabler is gone before `batch` notifies. The count of 0
    // thus shows that a muted change is dropped when it is made, not skipped at the end.
    Subject::NotifyDisabler disabler = muted->disableNotifies();
    muted->change();
    EXPECT_TRUE(log.empty());
  }
  EXPECT_FALSE(collecting());
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));  // in the order first collected
  EXPECT_EQ(seesMuted.count(), 0);

  a->change();  // no collection: at once
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "a"}));
}

// Nesting is not counted by depth. The inner end tells what both scopes gathered, and the rest of
// the outer scope runs without a collection, so code there must not expect its changes to be
// batched.
TEST(UpdateCollector, TheInnerEndOfNestedCollectionsEndsCollecting) {
  std::vector<std::string> log;
  auto a = std::make_shared<ChangingSubject>();
  auto b = std::make_shared<ChangingSubject>();
  UpdateCounter seesA([&] { log.push_back("a"); });
  UpdateCounter seesB([&] { log.push_back("b"); });
  a->attach(&seesA);
  b->attach(&seesB);
  {
    UpdateCollector::Collection outer;
    a->change();
    {
      UpdateCollector::Collection inner;
      b->change();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(collecting());
    a->change();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(UpdateCollector, KeepsOneEntryPerOwnerAliveUntilTheEnd) {
  UpdateCounter counter;
  {
    UpdateCollector::Collection batch;
    auto thing = std::make_shared<ChangingSubject>();
    thing->attach(&counter);
    // The alias is another pointer with the same owner, so adding both makes one entry and one
    // notification. Both locals die before `batch`, which leaves the collector's own reference to
    // keep the object alive while it is told.
    std::shared_ptr<Observable const> const alias(thing, thing.get());
    UpdateCollector::instance()->addObservable(thing);
    UpdateCollector::instance()->addObservable(alias);
  }  // `thing` lived until here
  EXPECT_EQ(counter.count(), 1);
}

TEST(UpdateCollector, AFailedNotificationLeavesEverythingCollected) {
  auto first = std::make_shared<ChangingSubject>();
  auto second = std::make_shared<ChangingSubject>();
  UpdateCounter seesFirst;
  bool fail = true;
  // The observer throws on its first call only. `first` was collected earlier and has been told by
  // then, yet it stays collected along with `second`, and the exception leaves through the end of
  // `batch`.
  UpdateCounter seesSecond([&] {
    if (fail) {
      fail = false;
      throw std::runtime_error("observer failed");
    }
  });
  first->attach(&seesFirst);
  second->attach(&seesSecond);

  bool thrown = false;
  try {
    UpdateCollector::Collection batch;
    first->change();
    second->change();
  } catch (std::runtime_error const& e) {
    thrown = true;
    EXPECT_STREQ(e.what(), "observer failed");
  }
  EXPECT_TRUE(thrown);
  EXPECT_FALSE(collecting());
  EXPECT_EQ(seesFirst.count(), 1);

  { UpdateCollector::Collection next; }  // notifies both again
  EXPECT_EQ(seesFirst.count(), 2);
  // The call that threw is counted too: one failed and one completed make 2.
  EXPECT_EQ(seesSecond.count(), 2);
}

TEST(UpdateCollector, EndingDuringUnwindingLetsTheFirstExceptionThrough) {
  auto thing = std::make_shared<ChangingSubject>();
  bool fail = true;
  UpdateCounter seesThing([&] {
    if (fail) {
      fail = false;
      throw std::runtime_error("observer failed");
    }
  });
  thing->attach(&seesThing);
  try {
    UpdateCollector::Collection batch;
    thing->change();
    // `batch` now ends while this exception unwinds the stack. A second exception leaving its
    // destructor would terminate the program, so the observer's failure must be held in; the
    // object stays collected, which the next collection shows.
    throw std::logic_error("edit failed");
  } catch (std::logic_error const& e) {
    EXPECT_STREQ(e.what(), "edit failed");
  }
  EXPECT_EQ(seesThing.count(), 1);
  { UpdateCollector::Collection next; }
  EXPECT_EQ(seesThing.count(), 2);
}

TEST(UpdateCollector, AnObserverMayCollectWhileTheCollectionEnds) {
  std::vector<std::string> log;
  auto a = std::make_shared<ChangingSubject>();
  auto b = std::make_shared<ChangingSubject>();
  UpdateCounter seesA([&] {
    log.push_back("a");
    // This collection opens while the outer one is still notifying. The two changes of `b` must
    // reach its observer once, without disturbing the pass in progress.
    UpdateCollector::Collection own;
    b->change();
    b->change();
  });
  UpdateCounter seesB([&] { log.push_back("b"); });
  a->attach(&seesA);
  b->attach(&seesB);
  {
    UpdateCollector::Collection batch;
    a->change();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(UpdateCollector, ACollectionGathersOnlyTheChangesOfItsOwnThread) {
  auto theirs = std::make_shared<ChangingSubject>();
  UpdateCounter seesTheirs;
  theirs->attach(&seesTheirs);
  UpdateCollector::Collection batch;
  // Joined at once, so the other thread runs wholly while `batch` is open here, and the captured
  // locals outlive it.
  std::jthread([&] {
    EXPECT_FALSE(collecting());
    theirs->change();
    EXPECT_EQ(seesTheirs.count(), 1);  // at once, on this thread
  }).join();
  EXPECT_TRUE(collecting());
}

}  // namespace
}  // namespace Orvanta
