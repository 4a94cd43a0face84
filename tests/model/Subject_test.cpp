/*
 * Pins down which observers a Subject updates, when and how often. notify walks the observers in
 * order of attachment; while a NotifyDelay is open, those attached with attach wait for its end,
 * and those attached without delay are updated at once. A detach during a walk takes the observer
 * out of its turn immediately, but its entries go only when the outermost walk ends. A reported
 * change can also be held back until an open collection ends, which needs an owner to keep the
 * subject alive. Many tests let an observer's callback edit, notify or destroy the subject in the
 * middle of a walk.
 */
#include "orvanta/model/Subject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/UpdateCollector.h"
#include "support/commands/ChangingSubject.h"
#include "support/commands/FailingAllocations.h"
#include "support/threads/Signal.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::ChangingSubject;
using testing::FailingAllocations;
using testing::Signal;
using testing::UpdateCounter;

TEST(Subject, NotifyWithoutDelayedObserversNeverWaitsForAnotherThreadsDelay) {
  Subject nobody;
  Subject immediateOnly;
  UpdateCounter counter;
  immediateOnly.attachWithoutNotifyDelay(&counter);
  Signal delayOpen;
  Signal done;
  // Keeps its delay open until done is set. If a notify below waited for that delay, done.set()
  // wouldn't be reached. The thread is declared after the signals, so it is joined before they are
  // destroyed.
  std::jthread other([&] {
    NotifyDelay delay;
    delayOpen.set();
    EXPECT_TRUE(done.wait());
  });
  ASSERT_TRUE(delayOpen.wait());
  nobody.notify();
  immediateOnly.notify();
  EXPECT_EQ(counter.count(), 1);
  done.set();
}

TEST(Subject, AnObserverIsUpdatedAtMostOncePerNotify) {
  Subject subject;
  UpdateCounter twice;
  subject.attach(&twice);
  subject.attach(&twice);
  subject.notify();
  EXPECT_EQ(twice.count(), 1);
  subject.detach(&twice);  // one detach removes both entries
  subject.notify();
  EXPECT_EQ(twice.count(), 1);

  UpdateCounter both;
  subject.attach(&both);
  subject.attachWithoutNotifyDelay(&both);
  // Without an open delay both entries fall due in the same pass and count as one update. Under a
  // delay they fall due at different times, so each brings its own: the count goes from 1 to 2 and
  // then to 3.
  subject.notify();
  EXPECT_EQ(both.count(), 1);
  {
    NotifyDelay delay;
    subject.notify();
    EXPECT_EQ(both.count(), 2);  // the immediate entry, at once
  }
  EXPECT_EQ(both.count(), 3);  // the delayed entry, at the flush
}

TEST(Subject, WhileDisabledNothingIsDeliveredDeferredOrReplayed) {
  Subject subject;
  UpdateCounter counter;
  subject.attach(&counter);
  {
    NotifyDelay delay;
    // Declared after delay and therefore destroyed before it: notifies are enabled again when the
    // delay flushes, so an update wrongly deferred would show in the count.
    Subject::NotifyDisabler disabler = subject.disableNotifies();
    {
      // Notifies stay off until the last copy of the disabler is gone, so the end of this inner
      // block changes nothing.
      Subject::NotifyDisabler copy = disabler;
      EXPECT_FALSE(subject.notifiesEnabled());
    }
    EXPECT_FALSE(subject.notifiesEnabled());
    subject.notify();
  }  // enabled again when the delay ends: nothing was deferred
  EXPECT_TRUE(subject.notifiesEnabled());
  EXPECT_EQ(counter.count(), 0);
  subject.notify();
  EXPECT_EQ(counter.count(), 1);
}

TEST(Subject, ObserversBelongToTheObjectNotToItsValue) {
  Subject original;
  UpdateCounter watchesOriginal;
  original.attach(&watchesOriginal);
  Subject::NotifyDisabler disabler = original.disableNotifies();

  Subject copy(original);
  EXPECT_TRUE(copy.notifiesEnabled());
  copy.notify();
  EXPECT_EQ(watchesOriginal.count(), 0);

  Subject assigned;
  UpdateCounter watchesAssigned;
  assigned.attach(&watchesAssigned);
  // The target keeps its own observers and stays enabled, although original is still disabled at
  // this point.
  assigned = original;
  assigned.notify();
  EXPECT_EQ(watchesAssigned.count(), 1);
}

TEST(Subject, DetachesAndAttachesDuringAPass) {
  Subject subject;
  UpdateCounter victim;
  UpdateCounter newcomer;
  UpdateCounter returning;
  // Limits the edits to the first pass, so the second one shows what they left behind.
  bool firstPass = true;
  UpdateCounter editor([&] {
    if (firstPass) {
      firstPass = false;
      subject.detach(&victim);
      subject.attach(&newcomer);
      subject.detach(&returning);
      // A pending detach goes by observer and not by entry, so it also covers this entry, which
      // was added after it.
      subject.attach(&returning);
    }
  });
  // Attached first, so its edits are made before the others have their turn.
  subject.attach(&editor);
  subject.attach(&victim);
  subject.attach(&returning);

  subject.notify();
  EXPECT_EQ(victim.count(), 0);     // detached before its turn
  EXPECT_EQ(newcomer.count(), 1);   // attached during the pass, reached by it
  EXPECT_EQ(returning.count(), 0);  // detached and attached again: skipped ...

  subject.notify();
  EXPECT_EQ(editor.count(), 2);
  EXPECT_EQ(victim.count(), 0);
  EXPECT_EQ(newcomer.count(), 2);
  EXPECT_EQ(returning.count(), 0);  // ... and every entry removed when the pass ended
}

TEST(Subject, ANestedPassLeavesTheOuterWalkIntact) {
  Subject subject;
  UpdateCounter second;
  UpdateCounter third;
  bool firstPass = true;
  UpdateCounter first([&] {
    if (firstPass) {
      firstPass = false;
      subject.detach(&first);  // noted, applied when the outer pass ends
      // Skips first, whose detach is pending, and updates second and third. The outer pass doesn't
      // count those updates as its own and goes on to reach both again, hence 2 each.
      subject.notify();        // a nested pass with its own set
    }
  });
  subject.attach(&first);
  subject.attach(&second);
  subject.attach(&third);

  subject.notify();
  EXPECT_EQ(first.count(), 1);
  EXPECT_EQ(second.count(), 2);  // once by each pass
  EXPECT_EQ(third.count(), 2);

  subject.notify();
  EXPECT_EQ(first.count(), 1);
  EXPECT_EQ(second.count(), 3);
}

TEST(Subject, AnObserverThatThrowsEndsThePass) {
  Subject subject;
  UpdateCounter after;
  bool fail = true;
  UpdateCounter thrower([&] {
    if (fail) {
      // Cleared before the throw, so the second notify gets through to the observer behind this
      // one.
      fail = false;
      subject.detach(&after);
      throw std::runtime_error("observer failed");
    }
  });
  subject.attach(&thrower);
  subject.attach(&after);

  EXPECT_THROW(subject.notify(), std::runtime_error);
  EXPECT_EQ(after.count(), 0);

  // The detach asked for in the failed pass took effect, so attaching again counts.
  subject.attach(&after);
  // Were the detach still pending, it would cover the new entry too, and the count below would
  // stay at 0.
  subject.notify();
  // The update that threw is counted as well.
  EXPECT_EQ(thrower.count(), 2);
  EXPECT_EQ(after.count(), 1);
}

TEST(Subject, AnObserverMayDestroyItsSubject) {
  auto subject = std::make_unique<Subject>();
  UpdateCounter later;
  UpdateCounter delayed;
  UpdateCounter destroyer([&] { subject.reset(); });
  subject->attachWithoutNotifyDelay(&destroyer);
  subject->attachWithoutNotifyDelay(&later);
  subject->attach(&delayed);

  // The subject is destroyed while its own notify is still running. Once the callback returns, the
  // walk may neither touch a member nor go on to the remaining observers.
  subject->notify();
  EXPECT_EQ(subject, nullptr);
  EXPECT_EQ(later.count(), 0);
  EXPECT_EQ(delayed.count(), 0);
}

TEST(Subject, AChangeIsReportedOnceThroughTheRule) {
  auto thing = std::make_shared<ChangingSubject>();
  UpdateCounter counter;
  thing->attach(&counter);

  thing->change();
  EXPECT_EQ(counter.count(), 1);
  {
    // A change made while notifies are disabled is dropped, not postponed: the count is still 1
    // after the block.
    Subject::NotifyDisabler disabler = thing->disableNotifies();
    thing->change();
  }
  EXPECT_EQ(counter.count(), 1);
  {
    // Two changes in one collection make one update at its end, which takes the count from 1 to 2.
    UpdateCollector::Collection batch;
    thing->change();
    thing->change();
    EXPECT_EQ(counter.count(), 1);
  }
  EXPECT_EQ(counter.count(), 2);

  ChangingSubject unowned;
  unowned.change();  // outside a collection it needs no owner
  // In a collection the report has to wait, so the object must be kept alive by a shared_ptr. An
  // object on the stack has none, and asking for one throws.
  UpdateCollector::Collection batch;
  EXPECT_THROW(unowned.change(), std::bad_weak_ptr);
}

TEST(Subject, AChangeOfAnObjectWithoutOwnerIsReportedAtOnce) {
  // A plain Subject, unlike the unowned ChangingSubject above, doesn't throw inside a collection.
  Subject attribute;
  UpdateCounter counter;
  attribute.attach(&counter);
  {
    UpdateCollector::Collection batch;
    attribute.reportChange();  // nothing could keep it alive for the end of the collection
    EXPECT_EQ(counter.count(), 1);
  }
  EXPECT_EQ(counter.count(), 1);
  {
    Subject::NotifyDisabler disabler = attribute.disableNotifies();
    attribute.reportChange();
  }
  EXPECT_EQ(counter.count(), 1);
  attribute.detach(&counter);
}

TEST(Subject, AChangeIsReportedWithoutAllocatingAnything) {
  // More observers than a notification keeps inline, watching at once and with the delay; the
  // report allocates nothing that could fail after the change, however it goes out.
  struct Case {
    std::string name;
    std::function<void(std::function<void()> const&)> around;
  };
  std::vector<Case> const cases = {
      {"at once", [](auto const& change) { change(); }},
      {"collected",
       [](auto const& change) {
         UpdateCollector::Collection batch;
         change();
       }},
      {"delayed",
       [](auto const& change) {
         NotifyDelay delay;
         change();
       }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    auto thing = std::make_shared<ChangingSubject>();
    std::vector<std::unique_ptr<UpdateCounter>> observers;
    for (int i = 0; i < 40; ++i) {
      observers.push_back(std::make_unique<UpdateCounter>());
      if (i % 2 == 0) {
        thing->attach(observers.back().get());
      } else {
        thing->attachWithoutNotifyDelay(observers.back().get());
      }
    }
    // The first observer already has an entry with the delay from i = 0, so this makes a duplicate
    // of the same kind.
    thing->attach(observers.front().get());  // twice: still updated once
    c.around([&] {
      // Created after the batch or delay has been opened and gone before it closes, so the ban on
      // allocating covers the change and its report but not the later delivery.
      FailingAllocations const failing(0);
      EXPECT_NO_THROW(thing->change());
    });
    for (auto const& observer : observers) {
      EXPECT_EQ(observer->count(), 1);
    }
    // The observers are declared after thing and so destroyed before it; detaching keeps it from
    // holding pointers to dead counters.
    for (auto const& observer : observers) {
      thing->detach(observer.get());
    }
  }
}

TEST(Subject, ManyObserversMayDestroyTheSubjectAndBeNotifiedAgainAfterwards) {
  auto subject = std::make_unique<Subject>();
  std::vector<std::unique_ptr<UpdateCounter>> observers;
  UpdateCounter destroyer([&] { subject.reset(); });
  for (int i = 0; i < 30; ++i) {
    observers.push_back(std::make_unique<UpdateCounter>());
    subject->attachWithoutNotifyDelay(observers.back().get());
  }
  // Attached last, so the other 30 have had their update when the subject dies.
  subject->attachWithoutNotifyDelay(&destroyer);
  subject->notify();  // the notification outlives the subject and its room
  EXPECT_EQ(subject, nullptr);

  Subject survivor;
  for (auto const& observer : observers) {
    survivor.attach(observer.get());
  }
  survivor.notify();
  survivor.notify();
  // One update came from the destroyed subject and two from survivor, which makes 3.
  for (auto const& observer : observers) {
    EXPECT_EQ(observer->count(), 3);
  }
}

TEST(SubjectDeathTest, AnObserverDyingDuringAPassDetachesWithoutAllocating) {
  // A concrete observer detaches in its destructor; dying during a pass over its subject, it
  // leaves a pending detach, for which there must be room already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process and reports through its exit code: 0 if the victim is gone
  // and the killer was updated exactly once.
  EXPECT_EXIT(
      {
        Subject subject;
        struct Detaching : UpdateCounter {
          explicit Detaching(Subject* watched) : subject(watched) {}
          ~Detaching() override { subject->detach(this); }
          Subject* subject;
        };
        auto victim = std::make_unique<Detaching>(&subject);
        UpdateCounter killer([&] {
          // Covers the reset alone: the detach in the victim's destructor must do without memory,
          // while the set-up may allocate. The killer was attached first, so the victim is still
          // waiting for its turn.
          FailingAllocations const failing(0);
          victim.reset();
        });
        subject.attach(&killer);
        subject.attach(victim.get());
        subject.notify();
        std::exit(victim == nullptr && killer.count() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Orvanta
