#include "orvanta/model/ReadWriteMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "support/threads/Signal.h"

namespace Orvanta {
namespace {

using ReadLock = ReadWriteMutex::ScopedReadLock;
using WriteLock = ReadWriteMutex::ScopedWriteLock;
using testing::eventually;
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

}  // namespace
}  // namespace Orvanta
