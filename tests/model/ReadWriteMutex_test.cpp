#include "orvanta/model/ReadWriteMutex.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ProjectReadLock.h"
#include "support/project/FakeProject.h"
#include "support/threads/FinishesWithin.h"
#include "support/threads/Signal.h"

namespace Orvanta {
namespace {

using ReadLock = ReadWriteMutex::ScopedReadLock;
using WriteLock = ReadWriteMutex::ScopedWriteLock;
using testing::eventually;
using testing::FakeProject;
using testing::Signal;

// Threads are declared before the locks they wait for, so a failed assertion releases the
// locks first and the threads can finish and be joined; every other wait is bounded.

TEST(ReadWriteMutex, TwoReadersHoldOffAWriterUntilBothLeave) {
  ReadWriteMutex mutex;
  std::atomic<int> readersInside{0};
  Signal in[2];
  Signal leave[2];
  auto reader = [&](int i) {
    ReadLock lock(mutex);
    ++readersInside;
    in[i].set();
    EXPECT_TRUE(leave[i].wait());
    --readersInside;
  };
  int readersWhenWriterEntered = -1;
  std::jthread writer;
  std::jthread first(reader, 0);
  std::jthread second(reader, 1);

  // Both are inside at once: each waits for its release while the other enters.
  ASSERT_TRUE(in[0].wait() && in[1].wait());
  writer = std::jthread([&] {
    WriteLock lock(mutex);
    readersWhenWriterEntered = readersInside;
  });
  ASSERT_TRUE(eventually([&] { return mutex.waitingWriters() == 1; }));
  leave[0].set();
  first.join();
  EXPECT_EQ(mutex.waitingWriters(), 1);
  leave[1].set();
  second.join();
  writer.join();
  EXPECT_EQ(readersWhenWriterEntered, 0);
}

TEST(ReadWriteMutex, TheWriterReentersAndReadsAndFreesTheLockOnlyAtTheLastLevel) {
  ReadWriteMutex mutex;
  Signal firstIn;
  Signal secondIn;
  std::jthread first;
  std::jthread second;
  {
    WriteLock outer(mutex);
    {
      WriteLock again(mutex);
      ReadLock read(mutex);
      ReadLock readAgain(mutex);
      first = std::jthread([&] {
        ReadLock lock(mutex);
        firstIn.set();
      });
      ASSERT_TRUE(eventually([&] { return mutex.waitingReaders() == 1; }));
    }
    // Three of the four levels are released and the lock is still held: another reader waits
    // too, and the first one has not been let in.
    second = std::jthread([&] {
      ReadLock lock(mutex);
      secondIn.set();
    });
    ASSERT_TRUE(eventually([&] { return mutex.waitingReaders() == 2; }));
    EXPECT_FALSE(firstIn.isSet());
  }
  EXPECT_TRUE(firstIn.wait());
  EXPECT_TRUE(secondIn.wait());
}

TEST(ReadWriteMutex, ANewReaderJoinsReadersInsideWhileAWriterWaits) {
  ReadWriteMutex mutex;
  Signal writerIn;
  Signal newReaderIn;
  std::jthread writer;
  std::jthread newReader;
  {
    ReadLock inside(mutex);
    writer = std::jthread([&] {
      WriteLock lock(mutex);
      writerIn.set();
    });
    ASSERT_TRUE(eventually([&] { return mutex.waitingWriters() == 1; }));

    { ReadLock nested(mutex); }  // a reader inside reads again without waiting
    newReader = std::jthread([&] {
      ReadLock lock(mutex);
      newReaderIn.set();
    });
    EXPECT_TRUE(newReaderIn.wait());
    EXPECT_FALSE(writerIn.isSet());
  }
  EXPECT_TRUE(writerIn.wait());
}

TEST(ReadWriteMutex, AFreedLockGoesToTheWaitingWriterFirstThenToAllWaitingReaders) {
  ReadWriteMutex mutex;
  std::mutex logMutex;
  std::vector<std::string> log;
  auto record = [&](std::string entry) {
    std::lock_guard<std::mutex> lock(logMutex);
    log.push_back(std::move(entry));
  };
  // Each reader stays until both are inside together: only a wake-up of all readers lets
  // that happen.
  std::mutex meeting;
  std::condition_variable met;
  int readersInside = 0;
  auto reader = [&] {
    ReadLock lock(mutex);
    record("reader");
    std::unique_lock<std::mutex> wait(meeting);
    ++readersInside;
    met.notify_all();
    EXPECT_TRUE(met.wait_for(wait, testing::kWaitBound, [&] { return readersInside == 2; }));
  };
  std::jthread readers[2];
  std::jthread writer;
  {
    WriteLock held(mutex);
    readers[0] = std::jthread(reader);
    readers[1] = std::jthread(reader);
    ASSERT_TRUE(eventually([&] { return mutex.waitingReaders() == 2; }));
    writer = std::jthread([&] {
      WriteLock lock(mutex);
      record("writer in");
      record("writer out");
    });
    ASSERT_TRUE(eventually([&] { return mutex.waitingWriters() == 1; }));
  }
  writer.join();
  readers[0].join();
  readers[1].join();
  EXPECT_EQ(log, (std::vector<std::string>{"writer in", "writer out", "reader", "reader"}));
}

TEST(ReadWriteMutex, AskingForTheWriteLockWhileReadingThrows) {
  ReadWriteMutex mutex;
  ReadWriteMutex other;
  {
    ReadLock read(mutex);
    try {
      WriteLock write(mutex);
      ADD_FAILURE() << "the upgrade was granted";
    } catch (OrvantaException const& e) {
      EXPECT_STREQ(e.what(), "write lock requested while holding a read lock");
    }
    ReadLock readAgain(mutex);    // the read lock is intact
    WriteLock otherWrite(other);  // a read lock elsewhere does not count
  }
  WriteLock write(mutex);
  ReadLock writerReads(mutex);
  WriteLock writerWritesAgain(mutex);  // the writer's own reads are no upgrade
}

TEST(ReadWriteMutex, AReadLockCountsForTheThreadThatTookItUntilReleasedElsewhere) {
  ReadWriteMutex mutex;
  auto read = std::make_unique<ReadLock>(mutex);
  std::jthread([&] { read.reset(); }).join();
  WriteLock write(mutex);
}

TEST(ReadWriteMutex, ReadersNeverSeeAHalfDoneWrite) {
  ReadWriteMutex mutex;
  long first = 0;
  long second = 0;  // equal to `first` whenever the lock is free
  constexpr int kRounds = 2000;
  std::vector<std::jthread> threads;
  for (int w = 0; w < 2; ++w) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        WriteLock lock(mutex);
        ++first;
        {
          ReadLock nested(mutex);
          EXPECT_EQ(first, second + 1);
        }
        ++second;
      }
    });
  }
  for (int r = 0; r < 4; ++r) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        ReadLock lock(mutex);
        ReadLock nested(mutex);
        EXPECT_EQ(first, second);
      }
    });
  }
  threads.clear();
  EXPECT_EQ(first, 2 * kRounds);
  EXPECT_EQ(second, 2 * kRounds);
}

// What the lock's queries answer on one thread.
struct LockAnswers {
  bool writeLockedByThisThread = false;
  bool heldByInnermostGuard = false;
  int waitingWriters = 0;
  int waitingReaders = 0;
};

std::string describe(LockAnswers const& answers) {
  std::ostringstream text;
  text << std::boolalpha << "write-locked by this thread: " << answers.writeLockedByThisThread
       << ", held by the innermost guard: " << answers.heldByInnermostGuard
       << ", waiting writers: " << answers.waitingWriters
       << ", waiting readers: " << answers.waitingReaders;
  return text.str();
}

LockAnswers askTheLock(std::shared_ptr<FakeProject> const& project) {
  ReadWriteMutex const& mutex = *project->mutex();
  return {mutex.writeLockedByThisThread(), ProjectReadLock::heldByInnermostGuard(project),
          mutex.waitingWriters(), mutex.waitingReaders()};
}

// What a thread holds of the project's lock while the queries are asked.
enum class Holding {
  kNothing,
  kGuard,  // a guard, through the slot its thread keyed to the project
  kGuardWhileWriterWaits,
  kPlainReadLock,  // a read lock with no guard
  kListedGuard,    // a guard of a thread whose slots are all busy with other locks
  kWriteLock,
  kWriteLockWhileReaderWaits,
  kWriteLockAndGuard,  // the writer reads what it writes
};

struct QueryCase {
  char const* name;
  Holding holding;
  LockAnswers fromHolder;  // asked on the thread that holds
  LockAnswers fromOther;   // asked on another thread meanwhile
};

constexpr std::array<QueryCase, 8> kQueryCases{{
    {"nothing held", Holding::kNothing, {}, {}},
    {"a guard", Holding::kGuard, {false, true, 0, 0}, {}},
    {"a guard while a writer waits",
     Holding::kGuardWhileWriterWaits,
     {false, true, 1, 0},
     {false, false, 1, 0}},
    {"a plain read lock", Holding::kPlainReadLock, {}, {}},
    {"a listed guard", Holding::kListedGuard, {}, {}},
    {"the write lock", Holding::kWriteLock, {true, false, 0, 0}, {}},
    {"the write lock while a reader waits",
     Holding::kWriteLockWhileReaderWaits,
     {true, false, 0, 1},
     {false, false, 0, 1}},
    {"the write lock and a guard", Holding::kWriteLockAndGuard, {true, false, 0, 0}, {}},
}};

// Every query of the lock, asked on the thread that holds it (or holds nothing) and on another
// thread, while that thread reads, writes or neither: only the holding thread is told that it
// writes, or that its innermost guard holds the project's lock; both see the same waiting
// threads.
TEST(ReadWriteMutex, ItsQueriesAnswerForTheThreadThatAsks) {
  for (QueryCase const& scene : kQueryCases) {
    SCOPED_TRACE(scene.name);
    auto const project = std::make_shared<FakeProject>();
    ReadWriteMutex& mutex = *project->mutex();
    Signal holding;
    Signal ask;
    LockAnswers fromHolder;
    // A thread the holder keeps waiting: declared before the holder, so that it is joined after
    // the holder has let go.
    std::jthread waiter;
    std::jthread holder([&] {
      std::array<ReadWriteMutex, 12> others;  // more than a thread keeps counters for
      std::array<std::optional<ReadLock>, 12> busy;
      std::optional<ReadLock> read;
      std::optional<WriteLock> write;
      std::optional<ProjectReadLock> guard;
      switch (scene.holding) {
        case Holding::kNothing:
          break;
        case Holding::kGuard:
        case Holding::kGuardWhileWriterWaits:
          guard.emplace(project);
          break;
        case Holding::kPlainReadLock:
          read.emplace(mutex);
          break;
        case Holding::kListedGuard:
          for (std::size_t i = 0; i < others.size(); ++i) {
            busy[i].emplace(others[i]);
          }
          guard.emplace(project);
          break;
        case Holding::kWriteLock:
        case Holding::kWriteLockWhileReaderWaits:
          write.emplace(mutex);
          break;
        case Holding::kWriteLockAndGuard:
          write.emplace(mutex);
          guard.emplace(project);
          break;
      }
      holding.set();
      if (ask.wait()) {
        fromHolder = askTheLock(project);
      }
    });
    ASSERT_TRUE(holding.wait());
    if (scene.holding == Holding::kGuardWhileWriterWaits) {
      waiter = std::jthread([&] { WriteLock const write(mutex); });
      ASSERT_TRUE(eventually([&] { return mutex.waitingWriters() == 1; }));
    } else if (scene.holding == Holding::kWriteLockWhileReaderWaits) {
      waiter = std::jthread([&] { ProjectReadLock const read(project); });
      ASSERT_TRUE(eventually([&] { return mutex.waitingReaders() == 1; }));
    }
    LockAnswers fromOther;
    std::jthread([&] { fromOther = askTheLock(project); }).join();
    ask.set();
    holder.join();
    EXPECT_EQ(describe(fromHolder), describe(scene.fromHolder)) << "asked by the holder";
    EXPECT_EQ(describe(fromOther), describe(scene.fromOther)) << "asked by another thread";
  }
}

TEST(ReadWriteMutexDeathTest, ALockThatDiesWhileAWriterHoldsItBreaksItsInvariants) {
#if defined(ORVANTA_LOCK_CHECKS)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto mutex = std::make_unique<ReadWriteMutex>();
        WriteLock const write(*mutex);
        mutex.reset();
      },
      "project lock invariant broken: levels_ == 0 && waitingWriters_ == 0 && "
      "threadReadCount_ == 0");
#else
  GTEST_SKIP() << "the lock checks its invariants only in builds with ORVANTA_LOCK_CHECKS";
#endif
}

// Takes reads of a new project's lock through one slot of the calling thread, more than 16 bits
// count: held at once (read locks taken on the lock, whose releases the slot counts as made on
// any thread), or taken and released one after another before one more is held (guards, whose
// releases the slot counts as its owner's). A writer then waits until the reads held end, and
// gets in once they have.
void holdAWriterOffWithReadsPastSixteenBits(bool heldAtOnce) {
  constexpr std::size_t kReads = std::size_t{1} << 17;  // a multiple of 2^16
  auto const project = std::make_shared<FakeProject>();
  ReadWriteMutex& mutex = *project->mutex();
  std::atomic<bool> written{false};
  std::jthread writer;  // joined once the reads have ended
  std::vector<std::optional<ReadLock>> reads(heldAtOnce ? kReads : 0);
  std::optional<ProjectReadLock> last;
  if (heldAtOnce) {
    for (std::optional<ReadLock>& read : reads) {
      read.emplace(mutex);
    }
  } else {
    for (std::size_t i = 0; i < kReads; ++i) {
      ProjectReadLock const once(project);
    }
    last.emplace(project);
  }
  writer = std::jthread([&] {
    WriteLock const write(mutex);
    written = true;
  });
  EXPECT_TRUE(eventually([&] { return written || mutex.waitingWriters() == 1; }));
  EXPECT_FALSE(written) << "the writer got in beside the reads";
  reads.clear();
  last.reset();
  writer.join();
}

// A slot counts its reads in counters that only grow, each 32 bits wide: reads past what 16 bits
// count keep a writer off exactly while one is held. Each scene runs in a child process, which
// the watchdog ends when the writer never gets in; a child takes the failures its test recorded
// before it was made for its own, so the verdicts are gathered first.
TEST(ReadWriteMutex, ReadsThroughOneSlotPastWhatSixteenBitsCountHoldAWriterOffUntilTheLastEnds) {
  std::vector<std::string> failed;
  for (bool const heldAtOnce : {true, false}) {
    if (!testing::finishesWithin(std::chrono::seconds(30),
                                 [&] { holdAWriterOffWithReadsPastSixteenBits(heldAtOnce); })) {
      failed.emplace_back(heldAtOnce ? "held at once" : "one after another, then one held");
    }
  }
  EXPECT_EQ(failed, std::vector<std::string>{})
      << "scenes that failed, or whose writer never got in once the reads had ended";
}

}  // namespace
}  // namespace Orvanta
