/*
 * Checks how an open delay holds back the notifications of subjects and delivers them when the
 * outermost delay ends. The tests attach counters to subjects, notify inside a block that owns the
 * delay, and look at the counts after the block, because the flush runs in the delay's destructor.
 * The delay state is shared by the whole process and guarded by a mutex that nests on one thread,
 * so several tests also check that no level of it stays held after a refusal or an exception.
 */
#include "orvanta/model/NotifyDelay.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/Subject.h"
#include "support/commands/FailingAllocations.h"
#include "support/project/FakeProject.h"
#include "support/threads/Signal.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FailingAllocations;
using testing::Signal;
using testing::UpdateCounter;

// What observers saw, in order; safe to write from several threads.
class Log {
 public:
  // An observer action that writes `entry`.
  auto writes(std::string entry) {
    // The action keeps a pointer to this log, so the log has to be declared before the counters
    // that use it.
    return [this, entry] { add(entry); };
  }
  void add(std::string const& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(entry);
  }
  // Returns a copy made under the mutex, so the caller can read it while other threads go on
  // writing.
  std::vector<std::string> entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

// True when another thread can open a delay within the wait bound, i.e. no level of the notify
// mutex is left held by this thread. On failure the blocked thread is left behind.
bool anotherThreadCanOpenADelay() {
  // Shared with the thread, because after a timeout the detached thread may still set the signal
  // when this function has long returned.
  auto opened = std::make_shared<Signal>();
  std::thread other([opened] {
    NotifyDelay delay;
    opened->set();
  });
  if (!opened->wait()) {
    other.detach();
    return false;
  }
  other.join();
  return true;
}

TEST(NotifyDelay, OnlyTheOutermostDelayFlushes) {
  Subject subject;
  UpdateCounter counter;
  subject.attach(&counter);
  {
    NotifyDelay outer;
    {
      NotifyDelay inner;
      subject.notify();
    }
    // With `inner` already closed this goes from one level to two. It is destroyed before `outer`,
    // so its end brings the level back to one and must not flush.
    NotifyDelay copy(outer);  // one more level
    EXPECT_EQ(counter.count(), 0);
  }
  EXPECT_EQ(counter.count(), 1);
}

TEST(NotifyDelay, DeliversEachPendingSubjectOnceInFirstDeferralOrderEachObserverOnce) {
  Log log;
  Subject a;
  Subject b;
  Subject c;
  UpdateCounter seesA(log.writes("a"));
  UpdateCounter seesB(log.writes("b"));
  UpdateCounter seesC(log.writes("c"));
  UpdateCounter seesAAndC(log.writes("a and c"));
  a.attach(&seesA);
  a.attach(&seesAAndC);
  b.attach(&seesB);
  c.attach(&seesC);
  c.attach(&seesAAndC);
  {
    NotifyDelay delay;
    // Pending order follows the first notify of each subject: b, a, c. Flushing a updates both of
    // its observers, so when c's turn comes `seesAAndC` has been told already and just `seesC` is
    // left. That gives "b", "a", "a and c", "c".
    b.notify();
    a.notify();
    b.notify();
    c.notify();
    a.notify();
    EXPECT_TRUE(log.entries().empty());
  }
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"b", "a", "a and c", "c"}));
}

TEST(NotifyDelay, ASubjectDisabledWhenTheDelayEndsDeliversNothing) {
  Subject subject;
  UpdateCounter counter;
  subject.attach(&counter);
  // Lives outside the delay's block so that the subject is still disabled when the flush runs at
  // the end of that block.
  std::optional<Subject::NotifyDisabler> disabler;
  {
    NotifyDelay delay;
    subject.notify();
    disabler.emplace(subject.disableNotifies());
  }
  EXPECT_EQ(counter.count(), 0);
}

TEST(NotifyDelay, TheFlushIsNotADelayAndRefusesToOpenOne) {
  Subject subject;
  std::vector<bool> activeDuringFlush;
  std::string refusal;
  UpdateCounter probe([&] {
    activeDuringFlush.push_back(NotifyDelay::isActive());
    try {
      // The refusal is caught here, since an exception leaving the observer would break off the
      // flush.
      NotifyDelay nested;
    } catch (OrvantaException const& e) {
      refusal = e.what();
    }
  });
  subject.attach(&probe);

  EXPECT_FALSE(NotifyDelay::isActive());
  {
    NotifyDelay delay;
    EXPECT_TRUE(NotifyDelay::isActive());
    subject.notify();
  }
  EXPECT_FALSE(NotifyDelay::isActive());
  // One entry that is false: the probe was told once, and the delay no longer counted as active by
  // then.
  EXPECT_EQ(activeDuringFlush, std::vector<bool>{false});
  EXPECT_EQ(refusal, "nested delays not supported");
  EXPECT_TRUE(anotherThreadCanOpenADelay());
}

TEST(NotifyDelay, AnotherThreadWaitsForTheFlushThenDeliversAtOnce) {
  Log log;
  Subject mine;
  Subject theirs;
  UpdateCounter seesMine(log.writes("my flush"));
  std::thread::id deliveredOn;
  UpdateCounter seesTheirs([&] {
    log.add("their notify");
    deliveredOn = std::this_thread::get_id();
  });
  mine.attach(&seesMine);
  theirs.attach(&seesTheirs);
  Signal started;
  std::thread::id otherThread;
  // Declared outside the block because both threads are expected to stay blocked until the delay
  // in it ends; joining them inside would deadlock.
  std::jthread notifier;
  std::jthread delayer;
  {
    NotifyDelay delay;
    mine.notify();
    notifier = std::jthread([&] {
      otherThread = std::this_thread::get_id();
      started.set();
      theirs.notify();
    });
    delayer = std::jthread([&] {
      NotifyDelay theirDelay;
      log.add("their delay");
    });
    // The signal is set just before the notify, so the thread may not be waiting yet. The result
    // is the same, because the delay was open before the thread started.
    ASSERT_TRUE(started.wait());
  }
  notifier.join();
  delayer.join();
  std::vector<std::string> const entries = log.entries();
  // The two other threads may get in either way round once the flush is over, so just the first
  // entry has a fixed place.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], "my flush");
  // Had the notification been queued in this thread's delay, it would have been delivered on this
  // thread instead.
  EXPECT_EQ(deliveredOn, otherThread);
}

TEST(NotifyDelay, DyingObserversAndSubjectsAreForgotten) {
  auto first = std::make_unique<Subject>();
  auto second = std::make_unique<Subject>();
  auto dropped = std::make_unique<Subject>();
  Subject last;
  UpdateCounter afterDestroyer;
  UpdateCounter seesSecond;
  UpdateCounter seesDropped;
  UpdateCounter seesLast;
  auto dying = std::make_unique<UpdateCounter>();
  // Destroys a subject further down the pending list and the one being delivered.
  UpdateCounter destroyer([&] {
    second.reset();
    first.reset();
  });
  // `dying` is attached to the first and the last pending subject, so a flush that still knew it
  // would touch a destroyed observer at both ends of the list.
  first->attach(dying.get());
  first->attach(&destroyer);
  first->attach(&afterDestroyer);
  second->attach(&seesSecond);
  dropped->attach(&seesDropped);
  last.attach(&seesLast);
  last.attach(dying.get());
  {
    NotifyDelay delay;
    first->notify();
    second->notify();
    dropped->notify();
    last.notify();
    dying.reset();    // detached from every pending subject
    dropped.reset();  // no longer pending
  }
  // The flush begins with `first`, where `destroyer` removes that subject and `second`. The
  // observer after it is therefore not told, `second` is skipped, and the flush still goes on to
  // `last`.
  EXPECT_EQ(destroyer.count(), 1);
  EXPECT_EQ(afterDestroyer.count(), 0);
  EXPECT_EQ(seesSecond.count(), 0);
  EXPECT_EQ(seesDropped.count(), 0);
  EXPECT_EQ(seesLast.count(), 1);
}

TEST(NotifyDelay, ANewObserverAtAFreedAddressIsStillUpdated) {
  Subject first;
  Subject second;
  // A fixed buffer guarantees that the replacement gets the very address of the original, which a
  // heap allocation would not.
  alignas(UpdateCounter) std::byte storage[sizeof(UpdateCounter)];
  auto* original = new (storage) UpdateCounter();
  UpdateCounter* replacement = nullptr;
  UpdateCounter replacer([&] {
    // By now the flush has updated the original. If it went on remembering that address as already
    // told, the replacement would be skipped when `second` is delivered.
    original->~UpdateCounter();
    replacement = new (storage) UpdateCounter();
    second.attach(replacement);
  });
  UpdateCounter seesSecond;  // so that `second` has a delayed notification pending
  first.attach(original);
  first.attach(&replacer);
  second.attach(&seesSecond);
  {
    NotifyDelay delay;
    first.notify();
    second.notify();
  }
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(replacement->count(), 1);
  // Detached first, while the observer is alive; placement new then calls for an explicit
  // destructor call.
  second.detach(replacement);
  replacement->~UpdateCounter();
}

TEST(NotifyDelay, AnObserverFailureLeavesTheDestructorAndKeepsEverythingPending) {
  Subject first;
  Subject second;
  UpdateCounter seesFirst;
  bool fail = true;
  // Throws on the first call alone, so that a later flush can succeed. The throwing call is
  // counted too, which is why the final count is 2.
  UpdateCounter seesSecond([&] {
    if (fail) {
      fail = false;
      throw std::runtime_error("observer failed");
    }
  });
  first.attach(&seesFirst);
  second.attach(&seesSecond);

  bool thrown = false;
  try {
    // The exception comes out of this object's destructor at the end of the try block, after
    // `first` was delivered and while `second` was being told.
    NotifyDelay delay;
    first.notify();
    second.notify();
  } catch (std::runtime_error const& e) {
    thrown = true;
    EXPECT_STREQ(e.what(), "observer failed");
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(seesFirst.count(), 1);
  EXPECT_FALSE(NotifyDelay::isActive());
  EXPECT_TRUE(anotherThreadCanOpenADelay());

  { NotifyDelay next; }  // delivers both again, the one already delivered included
  EXPECT_EQ(seesFirst.count(), 2);
  EXPECT_EQ(seesSecond.count(), 2);
}

TEST(NotifyDelay, EndingDuringUnwindingLetsTheFirstExceptionThrough) {
  Subject subject;
  bool fail = true;
  UpdateCounter seesSubject([&] {
    if (fail) {
      fail = false;
      throw std::runtime_error("observer failed");
    }
  });
  subject.attach(&seesSubject);
  try {
    NotifyDelay delay;
    subject.notify();
    // Unwinding destroys the delay, which still flushes: the observer is called once and throws. A
    // second exception leaving a destructor during unwinding would terminate the program, so that
    // one has to stay inside, and the subject stays pending for the next delay.
    throw std::logic_error("command failed");
  } catch (std::logic_error const& e) {
    EXPECT_STREQ(e.what(), "command failed");
  }
  EXPECT_EQ(seesSubject.count(), 1);
  EXPECT_TRUE(anotherThreadCanOpenADelay());
  { NotifyDelay next; }
  EXPECT_EQ(seesSubject.count(), 2);
}

TEST(NotifyDelay, ObserversOfACommandMayReadUnderTheWriteLock) {
  auto project = std::make_shared<testing::FakeProject>();
  ReadWriteMutex& lock = *project->mutex();
  Subject subject;
  UpdateCounter reader([&] { ReadWriteMutex::ScopedReadLock read(lock); });
  subject.attach(&reader);
  {
    ReadWriteMutex::ScopedWriteLock write(lock);  // the write lock first, then the delay
    // Destroyed before `write`, so the flush runs while this thread still owns the write lock, and
    // the observer's read lock has to be granted inside it.
    NotifyDelay delay;
    subject.notify();
  }
  EXPECT_EQ(reader.count(), 1);
}

TEST(NotifyDelayDeathTest, SubjectsAndObserversDieWithoutAllocatingTheDelayState) {
  // In a fresh process the first destructor to reach the delay's process-wide state may be a
  // subject's or an observer's, with no memory left.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With an allowance of 0 every allocation is refused while the two objects live and die. The
  // allowance ends with its block, so that the exit itself may allocate again.
  EXPECT_EXIT(
      {
        {
          FailingAllocations const failing(0);
          { Subject subject; }
          { UpdateCounter observer; }
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Orvanta
