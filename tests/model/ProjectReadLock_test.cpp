#include "orvanta/model/ProjectReadLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/detail/lock/LockPrimitives.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "support/commands/FailingAllocations.h"
#include "support/project/FakeProject.h"
#include "support/project/WatchedProject.h"
#include "support/threads/FinishesWithin.h"
#include "support/threads/Signal.h"
#include "support/threads/WriterThread.h"

namespace Orvanta {
namespace {

using testing::eventually;
using testing::FakeProject;
using testing::Signal;
using testing::WatchedProject;
using testing::WriterThread;
using Dangling = DanglingWeakPtrException<ThreadSafe const>;

// Hands out no lock, like a copy of a project that was never given one.
class Lockless : public ThreadSafe {
 public:
  ReadWriteMutex* mutex() const override { return nullptr; }
};

// Expects `read` to be refused with the dangling-project error carrying `project`, which says
// what went wrong.
void expectRefused(std::weak_ptr<ThreadSafe const> const& project,
                   std::function<void()> const& read) {
  try {
    read();
    ADD_FAILURE() << "the read was granted";
  } catch (Dangling const& e) {
    EXPECT_FALSE(e.pointer().owner_before(project) || project.owner_before(e.pointer()));
    EXPECT_STREQ(e.what(), "attempting to use an object whose project is gone");
  }
}

TEST(ProjectReadLock, HoldsTheLiveProjectsReadLockAndRefusesAnyOtherProject) {
  auto project = std::make_shared<FakeProject>();
  std::weak_ptr<ThreadSafe const> const handle = project;
  {
    WriterThread writer(*project->mutex());
    ProjectReadLock const lock(handle);
    writer.start();
    EXPECT_TRUE(writer.isWaiting());
  }
  auto const lockless = std::make_shared<Lockless>();
  for (auto const& refused :
       {std::weak_ptr<ThreadSafe const>(lockless), std::weak_ptr<ThreadSafe const>()}) {
    expectRefused(refused, [&] { ProjectReadLock lock(refused); });
    expectRefused(refused, [&] { ProjectReadLock::share(refused); });
  }
  project.reset();
  expectRefused(handle, [&] { ProjectReadLock lock(handle); });
  expectRefused(handle, [&] { ProjectReadLock::share(handle); });
}

TEST(ProjectReadLock, AThreadHoldingOneGetsAnErrorForTheWriteLockAndTheWriterMayRead) {
  auto const project = std::make_shared<FakeProject>();
  {
    ProjectReadLock const lock(project);
    ProjectReadLock const nested(project);
    try {
      ReadWriteMutex::ScopedWriteLock write(*project->mutex());
      ADD_FAILURE() << "the upgrade was granted";
    } catch (OrvantaException const& e) {
      EXPECT_STREQ(e.what(), "write lock requested while holding a read lock");
    }
  }
  ReadWriteMutex::ScopedWriteLock const write(*project->mutex());
  ProjectReadLock const writerReads(project);
  ProjectReadLock const writerReadsAgain(project);
  ReadWriteMutex::ScopedWriteLock const writerWritesAgain(*project->mutex());
}

// Holds a read lock on each project in turn, the earlier ones held while the later are taken,
// then calls `inside`.
void readEach(std::vector<std::shared_ptr<FakeProject>> const& projects, std::size_t from,
              std::function<void()> const& inside) {
  if (from == projects.size()) {
    inside();
    return;
  }
  ProjectReadLock const lock(projects[from]);
  readEach(projects, from + 1, inside);
}

TEST(ProjectReadLock, NestedGuardsOfDifferentProjectsEachHoldTheirOwnLock) {
  // More projects than a thread keeps counters for: the last ones are read another way.
  std::vector<std::shared_ptr<FakeProject>> projects;
  for (int i = 0; i < 12; ++i) {
    projects.push_back(std::make_shared<FakeProject>());
  }
  std::vector<std::unique_ptr<WriterThread>> writers;
  for (auto const& project : projects) {
    writers.push_back(std::make_unique<WriterThread>(*project->mutex()));
  }
  readEach(projects, 0, [&] {
    for (auto const& writer : writers) {
      writer->start();
      EXPECT_TRUE(writer->isWaiting());
    }
  });
  for (auto const& writer : writers) {
    EXPECT_TRUE(writer->hasWritten());
  }
}

TEST(ProjectReadLock, ASharedLockKeepsTheProjectAliveAndMayBeReleasedOnAnotherThread) {
  auto project = std::make_shared<FakeProject>();
  std::weak_ptr<FakeProject> const handle = project;
  auto lock = ProjectReadLock::share(project);
  ReadWriteMutex& mutex = *project->mutex();
  project.reset();
  EXPECT_FALSE(handle.expired());
  {
    WriterThread writer(mutex);
    std::jthread([&] { lock.reset(); }).join();
    EXPECT_TRUE(handle.expired());
  }
}

// Inside a share scope, the shared locks of its project are the scope's own, handed out
// without memory; another project's are made as usual, and so are the project's again once the
// scope has ended. A lock handed out keeps the read lock after the scope, until it goes.
TEST(ProjectReadLock, AShareScopeHandsOutItsOwnLockWithoutMemory) {
  auto const project = std::make_shared<FakeProject>();
  auto const other = std::make_shared<FakeProject>();
  std::shared_ptr<ProjectReadLock const> kept;
  {
    ProjectReadLock::ShareScope const scope(project);
    auto const outer = ProjectReadLock::share(project);
    int refused = 0;
    {
      testing::FailingAllocations failing(0);
      kept = ProjectReadLock::share(project);
      refused = failing.refused();
    }
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(kept, outer);
    EXPECT_NE(ProjectReadLock::share(other), ProjectReadLock::share(other));
  }
  EXPECT_NE(ProjectReadLock::share(project), kept);
  WriterThread writer(*project->mutex());
  writer.start();
  EXPECT_TRUE(writer.isWaiting());
  kept.reset();
  EXPECT_TRUE(writer.hasWritten());
}

TEST(ProjectReadLock, AReadRacingTheReleaseOfTheLastOwnerFinishesOnALiveLock) {
  // The reader reads until the project is gone; the other thread lets go of the project while
  // the reader is busy, often in the middle of a read.
  constexpr int kTrials = 200;
  for (int trial = 0; trial < kTrials; ++trial) {
    auto project = std::make_shared<FakeProject>();
    Attribute<int> const size(3, project);
    Signal reading;
    std::jthread reader([&] {
      try {
        for (;;) {
          ASSERT_EQ(size.value(), 3);
          reading.set();
        }
      } catch (Dangling const&) {
        // the project is gone: the reads end
      }
    });
    ASSERT_TRUE(reading.wait());
    project.reset();
  }
}

// Two open documents read inside each other's locks: a renderer's threads each read Q inside a
// guard of P, a command of Q reads P, and P's writer comes again and again. A reader of P held
// back while P was free and its writer waited must be let in once readers hold P: otherwise the
// command waits for P, P's readers for Q, which the command holds, and P's writer for its
// readers. The scene runs for two seconds in a child process, which a deadlock keeps from ending.
TEST(ProjectReadLock, ReadersOfTwoProjectsReadingInsideEachOthersLocksNeverDeadlock) {
  EXPECT_TRUE(testing::finishesWithin(std::chrono::seconds(12), [] {
    auto const p = std::make_shared<FakeProject>();
    auto const q = std::make_shared<FakeProject>();
    std::atomic<bool> stop{false};
    std::vector<std::jthread> threads;
    threads.emplace_back([&] {
      while (!stop.load()) {
        ReadWriteMutex::ScopedWriteLock const write(*p->mutex());
      }
    });
    threads.emplace_back([&] {
      while (!stop.load()) {
        ReadWriteMutex::ScopedWriteLock const write(*q->mutex());
        ProjectReadLock const read(p);
      }
    });
    for (int r = 0; r < 3; ++r) {
      threads.emplace_back([&] {
        while (!stop.load()) {
          ProjectReadLock const read(p);
          ProjectReadLock const inner(q);
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    stop.store(true);
  })) << "the readers of two projects stalled, or the scene failed";
}

TEST(ProjectReadLock, AReaderHeldBackWhenTheProjectGoesFinishesOnTheLiveLockOrIsRefused) {
  // The reader reads through the lock its thread remembers, which does not keep the project
  // alive; a writer holds it back, then releases the lock and at once the last owner lets go.
  // The woken reader either reads before the lock dies, which then waits for it, or is refused:
  // it never returns holding a lock that has died.
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    std::atomic<bool> lockGone{false};
    auto project = std::make_shared<WatchedProject>(lockGone);
    std::weak_ptr<ThreadSafe const> const handle = project;
    ReadWriteMutex& mutex = *project->mutex();
    std::atomic<int> reads{0};
    std::jthread reader([&] {
      try {
        for (;;) {
          ProjectReadLock const lock(handle);
          ASSERT_FALSE(lockGone.load()) << "round " << round;
          reads.fetch_add(1);
        }
      } catch (Dangling const&) {
        // the project is gone: the reads end
      }
    });
    EXPECT_TRUE(eventually([&] { return reads.load() >= 2; }));
    {
      ReadWriteMutex::ScopedWriteLock const write(mutex);
      EXPECT_TRUE(eventually([&] { return mutex.waitingReaders() == 1; }));
    }
    project.reset();
  }
}

// A watched project that, once armed, answers the next request for its lock only once
// `mayAnswer` is set, as a host whose `mutex()` is slow, having set `asked`.
class SlowToAnswer : public WatchedProject {
 public:
  SlowToAnswer(std::atomic<bool>& lockGone, Signal& asked, Signal& mayAnswer)
      : WatchedProject(lockGone), asked_(asked), mayAnswer_(mayAnswer) {}
  ReadWriteMutex* mutex() const override {
    if (armed_.exchange(false)) {
      asked_.set();
      EXPECT_TRUE(mayAnswer_.wait());
    }
    return WatchedProject::mutex();
  }
  int answer() const { return answer_; }
  void arm() { armed_ = true; }

 private:
  Signal& asked_;
  Signal& mayAnswer_;
  mutable std::atomic<bool> armed_{false};
  int answer_ = 42;
};

// A part of a project that keeps the project alive and shares its lock.
class PartOf : public ThreadSafe {
 public:
  explicit PartOf(std::shared_ptr<SlowToAnswer> project) : project_(std::move(project)) {}
  ReadWriteMutex* mutex() const override { return project_->mutex(); }

 private:
  std::shared_ptr<SlowToAnswer> project_;
};

// How the reader's guard finds the project's lock while every other owner lets go of it.
enum class FoundThrough {
  kFirstRead,         // the thread's first read of the project, through a slot it binds
  kAllSlotsBusy,      // the same with every slot busy: listed among the reading threads
  kHeldBackByWriter,  // the first read, held back by a writer that lets go of the lock last
  kInsideAPart,       // inside a remembered guard of a part that shares the project's lock
};

// A guard that finds its lock through the project: when every other owner lets go meanwhile,
// the project does not die on the reader's own thread as the guard is made, under the read just
// taken (nor under the read of a guard it nests in), but once the last such read ends.
TEST(ProjectReadLock, AGuardThatFoundItsLockThroughTheProjectKeepsItAliveWhileItReads) {
  for (FoundThrough const way : {FoundThrough::kFirstRead, FoundThrough::kAllSlotsBusy,
                                 FoundThrough::kHeldBackByWriter, FoundThrough::kInsideAPart}) {
    SCOPED_TRACE(static_cast<int>(way));
    std::atomic<bool> lockGone{false};
    Signal asked;
    Signal mayAnswer;
    // Allocated apart from its count, so that its memory is freed as it dies (the weak
    // pointers keep a shared block): a read of it after shows under AddressSanitizer. Owned as
    // projects are, through the deleter that lets its death wait for its thread's reads.
    std::shared_ptr<SlowToAnswer> project(new SlowToAnswer(lockGone, asked, mayAnswer),
                                          ThreadSafe::Deleter{});
    SlowToAnswer const* const raw = project.get();
    std::weak_ptr<ThreadSafe const> const handle = project;
    auto part = way == FoundThrough::kInsideAPart ? std::make_shared<PartOf>(project) : nullptr;
    std::weak_ptr<ThreadSafe const> const partHandle = part;
    ReadWriteMutex& mutex = *project->mutex();
    std::vector<std::shared_ptr<FakeProject>> busy;
    for (int i = 0; way == FoundThrough::kAllSlotsBusy && i < 12; ++i) {
      busy.push_back(std::make_shared<FakeProject>());
    }
    Signal partRead;
    Signal go;
    std::jthread reader([&] {
      auto const read = [&] {
        ASSERT_TRUE(go.wait());
        ProjectReadLock const lock(handle);
        EXPECT_FALSE(lockGone.load()) << "the project died as its guard was made";
        EXPECT_EQ(raw->answer(), 42);
      };
      if (way == FoundThrough::kInsideAPart) {
        { ProjectReadLock const keys(partHandle); }
        ProjectReadLock const inPart(partHandle);
        partRead.set();
        read();
        EXPECT_FALSE(lockGone.load()) << "the project died under the part's read";
      } else {
        readEach(busy, 0, read);
      }
    });
    if (way == FoundThrough::kInsideAPart) {
      ASSERT_TRUE(partRead.wait());
      part.reset();
    }
    std::optional<ReadWriteMutex::ScopedWriteLock> writing;
    if (way == FoundThrough::kHeldBackByWriter) {
      writing.emplace(mutex);
    }
    project->arm();
    go.set();
    ASSERT_TRUE(asked.wait());
    project.reset();  // the reader's own reference is now the last
    mayAnswer.set();
    if (writing) {
      // The reader cannot finish while the write lock is held, so its lock is alive.
      ASSERT_TRUE(eventually([&] { return mutex.waitingReaders() == 1; }));
      writing.reset();
    }
    reader.join();
    EXPECT_TRUE(lockGone.load()) << "the project outlived its last read";
  }
}

// A project whose lock is made in storage the caller gives, as an allocator that hands a freed
// block out again first places a new lock where a released one was.
class ProjectInPlace : public ThreadSafe {
 public:
  explicit ProjectInPlace(void* storage) : mutex_(new (storage) ReadWriteMutex()) {}
  ~ProjectInPlace() override { mutex_->~ReadWriteMutex(); }
  ProjectInPlace(ProjectInPlace const&) = delete;
  ProjectInPlace& operator=(ProjectInPlace const&) = delete;
  ReadWriteMutex* mutex() const override { return mutex_; }

 private:
  ReadWriteMutex* mutex_;
};

TEST(ProjectReadLock, AGuardHoldsItsProjectsLockWhereAReleasedLockOnceWas) {
  // A guard kept past its project's release does not hold the new lock made at its lock's
  // address: a guard of the new project takes that lock, and a writer waits for it. Nor does
  // the kept guard tell that it holds the new project's lock.
  alignas(ReadWriteMutex) unsigned char storage[sizeof(ReadWriteMutex)];
  auto first = std::make_shared<ProjectInPlace>(storage);
  { ProjectReadLock const remembers(first); }  // the kept guard then keeps the project by nothing
  ProjectReadLock const kept(first);
  first.reset();
  auto const second = std::make_shared<ProjectInPlace>(storage);
  EXPECT_FALSE(ProjectReadLock::heldByInnermostGuard(second));
  WriterThread writer(*second->mutex());
  {
    ProjectReadLock const lock(second);
    EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(second));
    ProjectReadLock const nested(second);
    writer.start();
    EXPECT_TRUE(writer.isWaiting());
  }
  EXPECT_TRUE(writer.hasWritten());
}

TEST(ProjectReadLock, ALocksReleaseWaitsForNoGuardKeptPastAnEarlierLockAtItsAddress) {
  // This thread keeps a guard past its project's release; the next project's lock is made where
  // that lock was. Another thread reads the new project and lets go of it: the release waits for
  // no read of the old lock. Were it to wait for the kept guard, a host that joins the other
  // thread before it lets go of the guard would never finish; the watchdog lets go of it then.
  alignas(ReadWriteMutex) unsigned char storage[sizeof(ReadWriteMutex)];
  auto first = std::make_shared<ProjectInPlace>(storage);
  { ProjectReadLock const remembers(first); }  // the kept guard then keeps the project by nothing
  std::optional<ProjectReadLock> kept(std::in_place, first);
  first.reset();
  auto second = std::make_shared<ProjectInPlace>(storage);
  { ProjectReadLock const read(second); }
  Signal released;
  std::jthread closer([&released, project = std::move(second)]() mutable {
    { ProjectReadLock const read(project); }
    project.reset();
    released.set();
  });
  EXPECT_TRUE(released.wait()) << "the release waited for a guard of the earlier lock";
  kept.reset();
}

TEST(ProjectReadLock, ReadersThroughGuardsNeverSeeAHalfDoneWrite) {
  // Guards take and release their read lock on their own thread, the path without a
  // read-modify-write; writers of two threads meanwhile change two values that are equal
  // whenever the lock is free.
  auto const project = std::make_shared<FakeProject>();
  std::weak_ptr<ThreadSafe const> const handle = project;
  long first = 0;
  long second = 0;
  constexpr int kRounds = 2000;
  std::vector<std::jthread> threads;
  for (int w = 0; w < 2; ++w) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        ReadWriteMutex::ScopedWriteLock const write(*project->mutex());
        ++first;
        {
          ProjectReadLock const nested(handle);
          EXPECT_EQ(first, second + 1);
        }
        ++second;
      }
    });
  }
  for (int r = 0; r < 4; ++r) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        ProjectReadLock const lock(handle);
        ProjectReadLock const nested(handle);
        EXPECT_EQ(first, second);
      }
    });
  }
  threads.clear();
  EXPECT_EQ(first, 2 * kRounds);
  EXPECT_EQ(second, 2 * kRounds);
}

// A reader that finds the lock free on its fast path, after a writer has left, sees what the writer
// wrote: the writer's leaving publishes the write to readers that take no mutex. Nothing else
// orders the two threads here (each learns where the other stands from a relaxed flag, and the
// reader took its record and slot before the write), so that ThreadSanitizer reports a data race
// wherever opening the lock to readers publishes nothing.
TEST(ProjectReadLock, AReaderOnItsFastPathSeesWhatTheWriterBeforeItWrote) {
  auto const project = std::make_shared<FakeProject>();
  long written = 0;
  std::atomic<bool> ready{false};
  std::atomic<bool> left{false};
  std::jthread const reader([&] {
    { ProjectReadLock const first(project); }
    ready.store(true, std::memory_order_relaxed);
    while (!left.load(std::memory_order_relaxed)) {
      std::this_thread::yield();
    }
    ProjectReadLock const lock(project);
    EXPECT_EQ(written, 1);
  });
  while (!ready.load(std::memory_order_relaxed)) {
    std::this_thread::yield();
  }
  {
    ReadWriteMutex::ScopedWriteLock const write(*project->mutex());
    written = 1;
  }
  left.store(true, std::memory_order_relaxed);
}

TEST(ProjectReadLock, TheThreadHoldingTheReadLockMayLetGoOfTheProject) {
  auto project = std::make_shared<FakeProject>();
  std::weak_ptr<ThreadSafe const> const handle = project;
  { ProjectReadLock const remembers(handle); }  // the guard then keeps the project by nothing
  {
    ProjectReadLock const lock(handle);
    project.reset();  // the lock dies now; the guard releases its read harmlessly later
  }
  expectRefused(handle, [&] { ProjectReadLock lock(handle); });
  // A new project, possibly at the same address, is read and written as usual.
  auto const next = std::make_shared<FakeProject>();
  { ProjectReadLock const lock(next); }
  ReadWriteMutex::ScopedWriteLock const write(*next->mutex());
}

// Whether the thread's innermost guard holds a project's lock, as the guards of the thread
// stand: inside a guard of the project, nested or not, and only for that project and while it
// lives; a guard of another project made inside it is the innermost then.
TEST(ProjectReadLock, TheInnermostGuardTellsWhetherItHoldsAProjectsLock) {
  auto project = std::make_shared<FakeProject>();
  std::weak_ptr<ThreadSafe const> const handle = project;
  std::weak_ptr<ThreadSafe const> const copy = project;
  auto const other = std::make_shared<FakeProject>();
  EXPECT_FALSE(ProjectReadLock::heldByInnermostGuard(handle));
  { ProjectReadLock const remembers(handle); }  // the guard then keeps the project by nothing
  {
    ProjectReadLock const lock(handle);
    EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(handle));
    EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(copy));
    EXPECT_FALSE(ProjectReadLock::heldByInnermostGuard(other));
    {
      ProjectReadLock const nested(copy);
      EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(handle));
      ProjectReadLock const another(other);
      EXPECT_FALSE(ProjectReadLock::heldByInnermostGuard(handle));
      EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(other));
      {
        ProjectReadLock const again(handle);
        EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(other));
      }
      EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(other));
    }
    EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(handle));
    EXPECT_FALSE(ProjectReadLock::heldByInnermostGuard(other));
    project.reset();  // the guard now holds nothing of a live project
    EXPECT_FALSE(ProjectReadLock::heldByInnermostGuard(handle));
    expectRefused(handle, [&] { ProjectReadLock lock(handle); });
  }
  EXPECT_FALSE(ProjectReadLock::heldByInnermostGuard(other));
}

// A guard nested where its project's lock is held, though not in the innermost guard, holds it
// while a guard of another project stays the innermost.
TEST(ProjectReadLock, AGuardNestedUnderAGuardOfAnotherProjectHoldsItsLock) {
  auto const project = std::make_shared<FakeProject>();
  auto const other = std::make_shared<FakeProject>();
  WriterThread writer(*project->mutex());
  {
    ProjectReadLock const lock(project);
    ProjectReadLock const another(other);
    ProjectReadLock const nested(project);
    writer.start();
    EXPECT_TRUE(writer.isWaiting());
    EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(other));
  }
  EXPECT_TRUE(writer.hasWritten());
}

// The orders in which three guards, or three share scopes, made one after the other end:
// first-in-first-out, middle first, and the others.
constexpr std::array<std::array<int, 3>, 6> kEndings{
    {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {0, 2, 1}, {2, 0, 1}, {2, 1, 0}}};

// Guards of three projects, held where a host keeps them, end in every order: after each end,
// the innermost guard alive is the one that tells it holds its project's lock, and a writer of a
// project whose guard ended is let in. A guard whose chain still named a freed guard would read
// freed memory here, or answer for a lock no guard holds.
TEST(ProjectReadLock, GuardsEndingInAnyOrderLeaveTheirThreadsChainExact) {
  std::array<std::shared_ptr<FakeProject>, 3> projects;
  for (auto& project : projects) {
    project = std::make_shared<FakeProject>();
  }
  for (auto const& ending : kEndings) {
    // Made before the guards, so that a failed expectation releases the guards before the
    // writers are joined.
    std::array<std::unique_ptr<WriterThread>, 3> writers;
    for (int i = 0; i < 3; ++i) {
      writers[i] = std::make_unique<WriterThread>(*projects[i]->mutex());
    }
    std::array<std::unique_ptr<ProjectReadLock>, 3> guards;
    for (int i = 0; i < 3; ++i) {
      guards[i] = std::make_unique<ProjectReadLock>(projects[i]);
    }
    for (int ended : ending) {
      guards[ended].reset();
      int innermost = -1;
      for (int i = 0; i < 3; ++i) {
        if (guards[i] != nullptr) {
          innermost = i;
        }
      }
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ProjectReadLock::heldByInnermostGuard(projects[i]), i == innermost)
            << "project " << i << " after guard " << ended << " ended";
      }
      writers[ended]->start();
      EXPECT_TRUE(writers[ended]->hasWritten()) << "guard " << ended;
    }
  }
}

// A guard nested in one that ends first holds the lock from then on: the oldest guard nested in
// it takes the lock over, and the others are nested in that one.
TEST(ProjectReadLock, AGuardNestedInOneThatEndsFirstTakesOverItsLock) {
  auto const project = std::make_shared<FakeProject>();
  auto const other = std::make_shared<FakeProject>();
  WriterThread writer(*project->mutex());
  auto holder = std::make_unique<ProjectReadLock>(project);
  auto const between = std::make_unique<ProjectReadLock>(other);
  auto heir = std::make_unique<ProjectReadLock>(project);
  auto last = std::make_unique<ProjectReadLock>(project);
  holder.reset();
  writer.start();
  EXPECT_TRUE(writer.isWaiting());
  EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(project));
  heir.reset();
  EXPECT_TRUE(writer.isWaiting());
  EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(project));
  last.reset();
  EXPECT_TRUE(writer.hasWritten());
  EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(other));
}

// A guard that ends first hands its lock on to the guards nested in it, and to no guard nested in
// a guard of another project made since: that one stays nested in its own holder, which hands it
// the other project's lock when it ends first in turn.
TEST(ProjectReadLock, AHandOverLeavesAGuardNestedInAnotherProjectsGuardWithItsHolder) {
  auto const project = std::make_shared<FakeProject>();
  auto const other = std::make_shared<FakeProject>();
  WriterThread writer(*other->mutex());
  auto holder = std::make_unique<ProjectReadLock>(project);
  auto const heir = std::make_unique<ProjectReadLock>(project);
  auto otherHolder = std::make_unique<ProjectReadLock>(other);
  auto const nested = std::make_unique<ProjectReadLock>(other);
  holder.reset();
  otherHolder.reset();
  writer.start();
  EXPECT_TRUE(writer.isWaiting()) << "the guard nested in the other project's guard holds nothing";
  EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(other));
}

// Share scopes of three projects end in every order: each scope alive hands out its own lock,
// and a project whose scope ended gets a lock of its own.
TEST(ProjectReadLock, ShareScopesEndingInAnyOrderLeaveTheirChainExact) {
  std::array<std::shared_ptr<FakeProject>, 3> projects;
  for (auto& project : projects) {
    project = std::make_shared<FakeProject>();
  }
  for (auto const& ending : kEndings) {
    std::array<std::unique_ptr<ProjectReadLock::ShareScope>, 3> scopes;
    std::array<std::shared_ptr<ProjectReadLock const>, 3> handedOut;
    for (int i = 0; i < 3; ++i) {
      scopes[i] = std::make_unique<ProjectReadLock::ShareScope>(projects[i]);
      handedOut[i] = ProjectReadLock::share(projects[i]);
    }
    for (int ended : ending) {
      scopes[ended].reset();
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ProjectReadLock::share(projects[i]) == handedOut[i], scopes[i] != nullptr)
            << "project " << i << " after scope " << ended << " ended";
      }
    }
  }
}

// Guards that a thread-local object holds end after the thread has handed its record back, the
// one its guard is nested in first: the nested guard goes on holding the lock until it ends.
TEST(ProjectReadLock, GuardsOfAThreadLocalObjectEndInAnyOrderAfterTheirThreadEnds) {
  auto const project = std::make_shared<FakeProject>();
  Signal holderEnded;
  Signal writerWaits;
  struct Kept {
    Signal* holderEnded = nullptr;
    Signal* writerWaits = nullptr;
    std::optional<ProjectReadLock> holder;
    std::optional<ProjectReadLock> nested;
    ~Kept() {
      holder.reset();
      holderEnded->set();
      EXPECT_TRUE(writerWaits->wait());
    }
  };
  WriterThread writer(*project->mutex());
  std::jthread reader([&] {
    // Made before the thread's first read, so that it ends after the thread's record is handed
    // back.
    thread_local Kept kept;
    kept.holderEnded = &holderEnded;
    kept.writerWaits = &writerWaits;
    kept.holder.emplace(project);
    kept.nested.emplace(project);
  });
  ASSERT_TRUE(holderEnded.wait());
  writer.start();
  EXPECT_TRUE(writer.isWaiting());
  writerWaits.set();
  EXPECT_TRUE(writer.hasWritten());
}

// Runs a thread whose thread-local object holds a guard of `project` (and, with `owning`, the
// project's last owner) and calls `atEnd` with the project as the object ends, after the thread
// has handed its record back. In a child process, which the watchdog ends if the thread never
// does.
bool endThreadHoldingAGuard(std::shared_ptr<FakeProject> project, bool owning,
                            std::function<void(std::shared_ptr<FakeProject>&)> const& atEnd) {
  return testing::finishesWithin(std::chrono::seconds(12), [&] {
    std::weak_ptr<FakeProject> const handle = project;
    std::jthread([&] {
      struct Kept {
        std::function<void(std::shared_ptr<FakeProject>&)> const* atEnd = nullptr;
        std::shared_ptr<FakeProject> project;
        std::optional<ProjectReadLock> guard;
        ~Kept() { (*atEnd)(project); }
      };
      // Made before the thread's first read, so that it ends after the record is handed back.
      thread_local Kept kept;
      kept.atEnd = &atEnd;
      kept.project = handle.lock();
      { ProjectReadLock const remembers(kept.project); }  // the guard keeps the project by nothing
      kept.guard.emplace(kept.project);
      if (owning) {
        project.reset();
      }
    }).join();
  });
}

// The thread's own read, held through the record it has handed back, is still its own: the lock
// that dies as the project's last owner lets go waits for no other thread's read, and the write
// lock is refused as to any thread that reads.
TEST(ProjectReadLock, AThreadEndingWithAGuardOfAThreadLocalObjectStillOwnsItsRead) {
  auto const letGo = [](std::shared_ptr<FakeProject>& project) {
    project.reset();  // the lock dies with the read held
  };
  EXPECT_TRUE(endThreadHoldingAGuard(std::make_shared<FakeProject>(), true, letGo))
      << "the lock's death waited for its own thread's read";
  auto const write = [](std::shared_ptr<FakeProject>& project) {
    try {
      ReadWriteMutex::ScopedWriteLock const write(*project->mutex());
      ADD_FAILURE() << "the upgrade was granted";
    } catch (OrvantaException const& e) {
      EXPECT_STREQ(e.what(), "write lock requested while holding a read lock");
    }
  };
  EXPECT_TRUE(endThreadHoldingAGuard(std::make_shared<FakeProject>(), false, write))
      << "the write lock waited for its own thread's read, or was granted";
}

// What `recordHandedBackTwice` shares with the threads it runs and with its watcher.
struct HandedBackTwice {
  std::atomic<bool> lockGone{false};
  ReadWriteMutex* mutex = nullptr;  // the project's lock, alive until `lockGone`
  Signal bMayRelease;
};

// Thread A reads a project once and ends; a thread-local object of A, which holds no read of the
// project and holds its last owner, outlives the hand-back of A's record. Thread B takes that
// same record (threads that get another one keep theirs until the end, so that one gets it),
// reads the project into a thread-local object of its own, keyed (keeping the project alive by
// nothing but the count), and ends too, handing the record back again with its read held until
// `bMayRelease`. A's object then calls `atEnd` with the project's last owner, while `watch` runs
// on the calling thread. In a child process, which the watchdog ends if a thread never does.
bool recordHandedBackTwice(
    std::function<void(HandedBackTwice&, std::shared_ptr<WatchedProject>&)> const& atEnd,
    std::function<void(HandedBackTwice&)> const& watch) {
  return testing::finishesWithin(std::chrono::seconds(12), [&] {
    HandedBackTwice shared;
    auto project = std::make_shared<WatchedProject>(shared.lockGone);
    shared.mutex = project->mutex();
    std::weak_ptr<ThreadSafe const> const handle = project;
    detail::ReaderRecord const* recordOfA = nullptr;
    Signal aHandedBack;
    Signal bHandedBack;
    Signal endOfScene;
    std::jthread const a([&] {
      struct KeptByA {
        std::function<void()> atEnd;
        ~KeptByA() { atEnd(); }
      };
      // Made before the thread's first read, so that it ends after the record is handed back.
      thread_local KeptByA kept;
      kept.atEnd = [&, owner = std::move(project)]() mutable {
        aHandedBack.set();
        if (bHandedBack.wait()) {
          atEnd(shared, owner);
        }
      };
      { ProjectReadLock const once(handle); }
      recordOfA = detail::ReaderRecord::existing();
    });
    ASSERT_TRUE(aHandedBack.wait());
    std::vector<std::jthread> candidates;
    bool gotIt = false;
    while (!gotIt) {
      Signal decided;
      candidates.emplace_back([&] {
        struct KeptByB {
          HandedBackTwice* shared = nullptr;
          Signal* handedBack = nullptr;
          std::optional<ProjectReadLock> read;
          ~KeptByB() {
            if (read) {
              handedBack->set();
              EXPECT_TRUE(shared->bMayRelease.wait());
            }
          }
        };
        thread_local KeptByB kept;
        if (detail::ReaderRecord::current() == recordOfA) {
          { ProjectReadLock const keys(handle); }
          kept.shared = &shared;
          kept.handedBack = &bHandedBack;
          kept.read.emplace(handle);
          gotIt = true;
          decided.set();
        } else {
          decided.set();
          EXPECT_TRUE(endOfScene.wait());  // keeps its record from the next candidate
        }
      });
      ASSERT_TRUE(decided.wait());
    }
    watch(shared);
    endOfScene.set();
  });
}

// A record that changed hands twice is no longer the first thread's. Its object holds no read
// of the project: it waits for the write lock until the second thread's read ends, then gets it;
// and letting go of the project, it waits for that read before the lock dies.
TEST(ProjectReadLock, ARecordTakenAndHandedBackAgainHoldsNoReadOfTheThreadThatHadItFirst) {
  std::atomic<bool> written{false};
  auto const write = [&](HandedBackTwice& shared, std::shared_ptr<WatchedProject>& owner) {
    try {
      ReadWriteMutex::ScopedWriteLock const lock(*owner->mutex());
      written = true;
    } catch (OrvantaException const& e) {
      ADD_FAILURE() << "the write lock was refused: " << e.what();
      shared.bMayRelease.set();  // lets the second thread's read go
    }
  };
  auto const waitsForTheRead = [&](HandedBackTwice& shared) {
    ASSERT_TRUE(eventually([&] {
      return shared.bMayRelease.isSet() || written || shared.mutex->waitingWriters() == 1;
    }));
    ASSERT_FALSE(shared.bMayRelease.isSet());
    EXPECT_FALSE(written) << "the write lock was granted while another thread read";
    shared.bMayRelease.set();
    EXPECT_TRUE(eventually([&] { return shared.lockGone.load(); }));
    EXPECT_TRUE(written);
  };
  EXPECT_TRUE(recordHandedBackTwice(write, waitsForTheRead));

  auto const letGo = [](HandedBackTwice&, std::shared_ptr<WatchedProject>& owner) {
    owner.reset();
  };
  auto const diesAfterTheRead = [](HandedBackTwice& shared) {
    ASSERT_TRUE(
        eventually([&] { return shared.lockGone || detail::ReaderRegistry::waiting.load() > 0; }));
    EXPECT_FALSE(shared.lockGone) << "the lock died under another thread's read";
    shared.bMayRelease.set();
    EXPECT_TRUE(eventually([&] { return shared.lockGone.load(); }));
  };
  EXPECT_TRUE(recordHandedBackTwice(letGo, diesAfterTheRead));
}

// A thread whose slots are all busy reads through the lock's list of reading threads; it hands
// that read to another thread and ends. A new thread that gets the ended thread's id (the
// system hands ids out again at once) holds nothing: it waits for the write lock while the read
// is held, and gets it once the read is released.
TEST(ProjectReadLock, AListedReadBelongsToTheThreadThatTookItNotToALaterThreadWithItsId) {
  auto const project = std::make_shared<FakeProject>();
  std::vector<std::shared_ptr<FakeProject>> busy;  // more than a thread keeps counters for
  for (int i = 0; i < 12; ++i) {
    busy.push_back(std::make_shared<FakeProject>());
  }
  std::shared_ptr<ProjectReadLock const> listed;
  std::thread::id ended;
  std::jthread([&] {
    ended = std::this_thread::get_id();
    readEach(busy, 0, [&] { listed = ProjectReadLock::share(project); });
  }).join();
  ReadWriteMutex& mutex = *project->mutex();
  bool reused = false;
  for (int attempt = 0; attempt < 100 && !reused; ++attempt) {
    Signal done;
    std::string refusal;
    bool written = false;
    std::jthread later([&] {
      reused = std::this_thread::get_id() == ended;
      if (reused) {
        try {
          ReadWriteMutex::ScopedWriteLock const write(mutex);
          written = true;
        } catch (OrvantaException const& e) {
          refusal = e.what();
        }
      }
      done.set();
    });
    ASSERT_TRUE(eventually([&] { return done.isSet() || mutex.waitingWriters() == 1; }));
    if (done.isSet()) {
      later.join();
      EXPECT_EQ(refusal, "") << "the new thread was taken for the reader";
      continue;
    }
    listed.reset();
    later.join();
    EXPECT_TRUE(written);
  }
  EXPECT_TRUE(reused) << "no new thread got the ended thread's id in 100 tries";
}

// One read of a project, held as a case of a table names it:
//   G  a guard, which ends on the thread that made it;
//   C  a share scope, which does too;
//   S  a shared read, released on the thread that made it;
//   E  a shared read, released on another thread.
class HeldRead {
 public:
  HeldRead() = default;
  HeldRead(HeldRead const&) = delete;
  HeldRead& operator=(HeldRead const&) = delete;

  void take(char how, std::weak_ptr<ThreadSafe const> const& project) {
    how_ = how;
    switch (how) {
      case 'G':
        guard_.emplace(project);
        break;
      case 'C':
        scope_.emplace(project);
        break;
      case 'S':
      case 'E':
        shared_ = ProjectReadLock::share(project);
        break;
      default:
        FAIL() << "no read is held as '" << how << "'";
    }
  }
  void end() {
    if (how_ == 'E') {
      std::jthread([this] { shared_.reset(); }).join();
    }
    guard_.reset();
    scope_.reset();
    shared_.reset();
    how_ = 0;
  }
  bool alive() const { return how_ != 0; }

 private:
  char how_ = 0;
  std::optional<ProjectReadLock> guard_;
  std::optional<ProjectReadLock::ShareScope> scope_;
  std::shared_ptr<ProjectReadLock const> shared_;
};

// Starts a writer in `writers` for each of `projects` that `checked` lists, once the reads have
// changed, and expects the writer of each project that `read` marks to be held out and the others
// let in: a writer waits only while readers are inside, so each either waits or enters at once.
// The writers are made as they start, since each waits for its start boundedly.
void expectWritersHeldOutExactly(std::vector<std::shared_ptr<FakeProject>> const& projects,
                                 std::vector<std::size_t> const& checked,
                                 std::vector<bool> const& read,
                                 std::vector<std::optional<WriterThread>>& writers,
                                 std::string const& where) {
  for (std::size_t p : checked) {
    writers[p].emplace(*projects[p]->mutex());
    writers[p]->start();
  }
  for (std::size_t p : checked) {
    if (read[p]) {
      EXPECT_TRUE(writers[p]->isWaiting())
          << where << ": the writer of project " << p << " got in beside a live read of it";
    } else {
      EXPECT_TRUE(writers[p]->hasWritten())
          << where << ": the writer of project " << p << " was held out with no read of it alive";
    }
  }
}

// Reads nested in each other, made in the order of `nest` (letters as for `HeldRead`, and O for a
// guard of the second of `projects` between reads of the first), of which the first `ended` of
// `ending` end; then the writer of each project read is held out exactly while a read of it is
// alive, and gets in once the rest have ended, in the order of `ending`.
void endNestInPart(std::string_view nest, std::vector<std::size_t> const& ending, std::size_t ended,
                   std::vector<std::shared_ptr<FakeProject>> const& projects) {
  std::string where = "nest " + std::string(nest) + " ending";
  for (std::size_t read : ending) {
    where += " " + std::to_string(read);
  }
  where += ", after " + std::to_string(ended) + " ended";
  auto const projectOf = [&](std::size_t read) -> std::size_t { return nest[read] == 'O' ? 1 : 0; };
  std::vector<std::size_t> checked{0};
  if (nest.find('O') != std::string_view::npos) {
    checked.push_back(1);
  }
  // Before the reads, so that a failed expectation releases the reads before the writers are
  // joined.
  std::vector<std::optional<WriterThread>> writers(projects.size());
  std::vector<HeldRead> reads(nest.size());
  for (std::size_t read = 0; read < nest.size(); ++read) {
    reads[read].take(nest[read] == 'O' ? 'G' : nest[read], projects[projectOf(read)]);
  }
  for (std::size_t step = 0; step < ended; ++step) {
    reads[ending[step]].end();
  }
  std::vector<bool> alive(projects.size(), false);
  for (std::size_t read = 0; read < nest.size(); ++read) {
    alive[projectOf(read)] = alive[projectOf(read)] || reads[read].alive();
  }
  expectWritersHeldOutExactly(projects, checked, alive, writers, where);
  for (std::size_t step = ended; step < ending.size(); ++step) {
    reads[ending[step]].end();
  }
  for (std::size_t p : checked) {
    EXPECT_TRUE(writers[p]->hasWritten())
        << where << ", then the rest: the writer of project " << p << " was held out";
  }
}

// Guards of one project nested three and four deep, among them a share scope, shared reads (one
// released on another thread) or a guard of another project, end in every order: after each
// end, the reads still alive hold the project and a writer waits; once the last ends it gets in.
// A guard that ends before two guards nested in it hands its lock to the oldest of them and
// nests the other in that one: handed to another, or with the other still nested in the guard
// that ended, the older nested guard is left reading with nothing held once the other ends.
TEST(ProjectReadLock, NestedReadsOfOneProjectEndingInAnyOrderHoldItUntilTheLastEnds) {
  constexpr std::array<std::string_view, 11> kNests{
      "GGG", "GGGG", "GOGG", "GGOG", "GOGGG", "CGGG", "GCGG", "GGSG", "GEGG", "GGGEG", "SGGCG"};
  std::vector<std::shared_ptr<FakeProject>> const projects{std::make_shared<FakeProject>(),
                                                           std::make_shared<FakeProject>()};
  for (std::string_view const nest : kNests) {
    std::vector<std::size_t> ending(nest.size());
    std::iota(ending.begin(), ending.end(), 0);
    do {
      // Each sequence of ends once: with the permutation that ends the rest in the order made.
      for (std::size_t ended = 1; ended < ending.size(); ++ended) {
        if (!std::is_sorted(ending.begin() + static_cast<std::ptrdiff_t>(ended), ending.end())) {
          continue;
        }
        endNestInPart(nest, ending, ended, projects);
        if (HasFailure()) {
          return;  // one case tells the fault; the writers' bound makes each further one slow
        }
      }
    } while (std::next_permutation(ending.begin(), ending.end()));
  }
}

// Which reads of `readPastTheSlots` stay alive until the end; the others end before the next
// read is made.
enum class KeptReads { kNone, kOverflow, kAll };

// On a thread of its own, whose slots then start keyed to no project, reads as many projects as
// the thread has reader slots, then as many others, then the first project again, each read held
// as the round's letters (as for `HeldRead`) say in turn: `first`, `overflow`, and `again`. With
// the reads that `kept` says alive, the writer of the first project and of each read past the
// slots is held out exactly while a read of its project is alive; once every read has ended, each
// writer gets in.
void readPastTheSlots(std::string_view first, std::string_view overflow, char again,
                      KeptReads kept) {
  std::string const where = "rounds " + std::string(first) + ", " + std::string(overflow) + ", " +
                            again + ", kept " +
                            (kept == KeptReads::kNone       ? "none"
                             : kept == KeptReads::kOverflow ? "the overflow"
                                                            : "all");
  std::jthread([&] {
    constexpr std::size_t kRound = detail::kReaderSlots;
    std::vector<std::shared_ptr<FakeProject>> projects;
    for (std::size_t i = 0; i < 2 * kRound; ++i) {
      projects.push_back(std::make_shared<FakeProject>());
    }
    // Before the reads, so that a failed expectation releases the reads before the writers are
    // joined.
    std::vector<std::optional<WriterThread>> writers(projects.size());
    // One read of each project in turn, then one more of the first.
    std::vector<HeldRead> reads(2 * kRound + 1);
    std::vector<std::size_t> readOf(reads.size());
    for (std::size_t i = 0; i < reads.size(); ++i) {
      std::size_t const from = i < kRound ? 0 : kRound;
      std::string_view const round = i < kRound ? first : overflow;
      char const how = i < 2 * kRound ? round[(i - from) % round.size()] : again;
      readOf[i] = i % (2 * kRound);
      reads[i].take(how, projects[readOf[i]]);
      bool const keep = i == 2 * kRound || kept == KeptReads::kAll ||
                        (kept == KeptReads::kOverflow && i >= kRound);
      if (!keep) {
        reads[i].end();
      }
    }
    std::vector<bool> read(projects.size(), false);
    for (std::size_t i = 0; i < reads.size(); ++i) {
      read[readOf[i]] = read[readOf[i]] || reads[i].alive();
    }
    // The first project, and those read once the slots were full: a slot that the thread still
    // keys to a project of the first round is bound to one of their locks.
    std::vector<std::size_t> checked{0};
    for (std::size_t p = kRound; p < projects.size(); ++p) {
      checked.push_back(p);
    }
    expectWritersHeldOutExactly(projects, checked, read, writers, where);
    for (std::size_t i = reads.size(); i-- > 0;) {
      if (reads[i].alive()) {
        reads[i].end();
      }
    }
    for (std::size_t p : checked) {
      EXPECT_TRUE(writers[p]->hasWritten())
          << where << ", then every read ended: the writer of project " << p << " was held out";
    }
  }).join();
}

// A thread reads more projects than it has reader slots, by guards, shared reads and share
// scopes in every mix, then the first project again: each read holds its own project's lock and
// no other. A slot that a shared read or a share scope binds to another lock no longer answers
// for the project a guard found it through: otherwise the thread's next guard of that project
// counts a read of the other lock, and the project's writer enters beside it.
TEST(ProjectReadLock, ReadsPastTheThreadsSlotsEachHoldTheirOwnProject) {
  // A first round of share scopes alone keys no slot, as one of shared reads: the mixed round
  // has scopes.
  constexpr std::array<std::string_view, 3> kFirstRounds{"G", "S", "GSC"};
  constexpr std::array<std::string_view, 4> kOverflows{"G", "S", "C", "GSC"};
  for (std::string_view const first : kFirstRounds) {
    for (std::string_view const overflow : kOverflows) {
      for (char const again : {'G', 'S', 'C'}) {
        for (KeptReads const kept : {KeptReads::kNone, KeptReads::kOverflow, KeptReads::kAll}) {
          readPastTheSlots(first, overflow, again, kept);
          if (HasFailure()) {
            return;  // one case tells the fault; the writers' bound makes each further one slow
          }
        }
      }
    }
  }
}

TEST(ProjectReadLockDeathTest, AGuardOrShareScopeEndedOnAnotherThreadBreaksTheLocksInvariants) {
#if defined(ORVANTA_LOCK_CHECKS)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto const project = std::make_shared<FakeProject>();
  EXPECT_DEATH(
      {
        auto guard = std::make_unique<ProjectReadLock>(project);
        std::jthread([&] { guard.reset(); }).join();
      },
      "project lock invariant broken: ReaderRecord::isCallers\\(\\*record_\\)");
  EXPECT_DEATH(
      {
        auto scope = std::make_unique<ProjectReadLock::ShareScope>(project);
        std::jthread([&] { scope.reset(); }).join();
      },
      "project lock invariant broken: ShareScope::isCallers\\(\\*this\\)");
#else
  GTEST_SKIP() << "the lock checks its invariants only in builds with ORVANTA_LOCK_CHECKS";
#endif
}

// A part of a project that hands out the project's lock, keeping the project alive.
class PartHandingOutTheLock : public ThreadSafe {
 public:
  explicit PartHandingOutTheLock(std::shared_ptr<ThreadSafe const> project)
      : project_(std::move(project)) {}
  ReadWriteMutex* mutex() const override { return project_->mutex(); }

 private:
  std::shared_ptr<ThreadSafe const> project_;
};

// Which of a thread's two reads of one lock, each counted in a slot of its own, ends first: the
// one in the first of the record's slots bound to the lock, or the one in the later slot.
enum class FirstReadToEnd { kInTheFirstSlot, kInTheLaterSlot };

// What waits for those reads.
enum class WaitingForTheReads {
  kWriters,    // one asking while both reads are held, one once the first has ended
  kDyingLock,  // another thread lets go of the project's last owner once the first has ended
};

struct ReadsInTwoSlotsCase {
  char const* name;
  FirstReadToEnd first;
  WaitingForTheReads waiting;
};

constexpr std::array<ReadsInTwoSlotsCase, 4> kReadsInTwoSlotsCases{{
    {"writers, the first slot's read ending first", FirstReadToEnd::kInTheFirstSlot,
     WaitingForTheReads::kWriters},
    {"writers, the later slot's read ending first", FirstReadToEnd::kInTheLaterSlot,
     WaitingForTheReads::kWriters},
    {"a dying lock, the first slot's read ending first", FirstReadToEnd::kInTheFirstSlot,
     WaitingForTheReads::kDyingLock},
    {"a dying lock, the later slot's read ending first", FirstReadToEnd::kInTheLaterSlot,
     WaitingForTheReads::kDyingLock},
}};

// A thread reads a project's lock through two slots of its record: the one it keyed to a part
// that hands out the project's lock, and the one it keyed to the project. It holds a read lock
// taken on the lock itself, as the project's own code takes one, counted in the first of the two
// slots, and a guard of whichever of the part and the project is keyed to the other; then it
// ends one read, then the other. Writers wait for both reads and for the one left, and so does
// the lock's death once another thread lets go of the last owners of the project and the part.
void expectReadsInTwoSlotsWaitedFor(ReadsInTwoSlotsCase const& scene) {
  std::atomic<bool> lockGone{false};
  auto project = makeThreadSafe<WatchedProject>(lockGone);
  auto part = makeThreadSafe<PartHandingOutTheLock>(project);
  std::weak_ptr<ThreadSafe const> const projectHandle = project;
  std::weak_ptr<ThreadSafe const> const partHandle = part;
  ReadWriteMutex& mutex = *project->mutex();
  Signal holding;
  Signal endOne;
  Signal oneEnded;
  Signal endOther;
  // The threads that wait for the reads: joined once the reader has ended its reads.
  std::atomic<int> written{0};
  std::vector<std::jthread> writers;
  Signal released;
  std::jthread closer;
  std::jthread reader([&] {
    { ProjectReadLock const keysTheProject(projectHandle); }
    { ProjectReadLock const keysThePart(partHandle); }
    detail::ReaderRecord& record = *detail::ReaderRecord::existing();
    detail::ReaderSlot const* const ofProject = record.slotKeyedTo(projectHandle);
    detail::ReaderSlot const* const ofPart = record.slotKeyedTo(partHandle);
    ASSERT_TRUE(ofProject != nullptr && ofPart != nullptr && ofProject != ofPart);
    bool const partFirst = ofPart < ofProject;
    std::optional<ReadWriteMutex::ScopedReadLock> inFirst(std::in_place, mutex);
    std::optional<ProjectReadLock> inLater(std::in_place, partFirst ? projectHandle : partHandle);
    EXPECT_EQ(ofProject->held(), 1) << "the reads counted in the slot keyed to the project";
    EXPECT_EQ(ofPart->held(), 1) << "the reads counted in the slot keyed to the part";
    holding.set();
    if (!endOne.wait()) {
      return;
    }
    if (scene.first == FirstReadToEnd::kInTheFirstSlot) {
      inFirst.reset();
    } else {
      inLater.reset();
    }
    oneEnded.set();
    EXPECT_TRUE(endOther.wait());
  });
  ASSERT_TRUE(holding.wait());
  std::string const left =
      scene.first == FirstReadToEnd::kInTheFirstSlot ? "the later slot" : "the first slot";
  if (scene.waiting == WaitingForTheReads::kWriters) {
    auto const write = [&] {
      ReadWriteMutex::ScopedWriteLock const lock(mutex);
      ++written;
    };
    writers.emplace_back(write);
    EXPECT_TRUE(eventually([&] { return written > 0 || mutex.waitingWriters() == 1; }));
    EXPECT_EQ(written.load(), 0) << "a writer got in beside both reads";
    endOne.set();
    ASSERT_TRUE(oneEnded.wait());
    writers.emplace_back(write);
    EXPECT_TRUE(eventually([&] { return written > 0 || mutex.waitingWriters() == 2; }));
    EXPECT_EQ(written.load(), 0) << "a writer got in beside the read left in " << left;
  } else {
    endOne.set();
    ASSERT_TRUE(oneEnded.wait());
    int const waitingBefore = detail::ReaderRegistry::waiting.load();
    closer =
        std::jthread([&released, owned = std::move(project), keeper = std::move(part)]() mutable {
          keeper.reset();
          owned.reset();
          released.set();
        });
    EXPECT_TRUE(eventually([&] {
      return released.isSet() || detail::ReaderRegistry::waiting.load() > waitingBefore;
    }));
    EXPECT_FALSE(released.isSet()) << "the lock died under the read left in " << left;
  }
  endOther.set();
  reader.join();
  writers.clear();
  if (closer.joinable()) {
    closer.join();
  }
  if (scene.waiting == WaitingForTheReads::kWriters) {
    EXPECT_EQ(written.load(), 2);
  } else {
    EXPECT_TRUE(lockGone);
  }
}

// A thread's reads of one lock counted in two slots of its record are each counted by those who
// wait for the lock's readers: a writer waits for both, and for either once the other has ended;
// and so does the lock's death when another thread lets go of its project's last owner.
TEST(ProjectReadLock, ReadsOfOneLockInTwoSlotsOfAThreadHoldOffWritersAndTheLocksDeath) {
  for (ReadsInTwoSlotsCase const& scene : kReadsInTwoSlotsCases) {
    SCOPED_TRACE(scene.name);
    expectReadsInTwoSlotsWaitedFor(scene);
  }
}

// Share scopes of one project open on two threads at once: each thread's shared reads are its own
// scope's lock, and a thread with no scope open meanwhile gets a lock of its own. A scope's lock
// counts for the thread that opened it and ends with it: it is never another thread's share.
TEST(ProjectReadLock, ShareScopesOnTwoThreadsAtOnceHandEachThreadItsOwnLock) {
  auto const project = std::make_shared<FakeProject>();
  std::weak_ptr<ThreadSafe const> const handle = project;
  std::shared_ptr<ProjectReadLock const> ofFirst;
  std::shared_ptr<ProjectReadLock const> ofSecond;
  std::shared_ptr<ProjectReadLock const> firstAgain;
  std::shared_ptr<ProjectReadLock const> outside;
  Signal firstOpen;
  Signal secondOpen;
  Signal firstSharedAgain;
  Signal scopesEnd;
  std::jthread first([&] {
    ProjectReadLock::ShareScope const scope(handle);
    ofFirst = ProjectReadLock::share(handle);
    firstOpen.set();
    if (secondOpen.wait()) {
      firstAgain = ProjectReadLock::share(handle);
    }
    firstSharedAgain.set();
    EXPECT_TRUE(scopesEnd.wait());
  });
  std::jthread second([&] {
    if (!firstOpen.wait()) {
      return;
    }
    ProjectReadLock::ShareScope const scope(handle);
    ofSecond = ProjectReadLock::share(handle);
    secondOpen.set();
    EXPECT_TRUE(scopesEnd.wait());
  });
  EXPECT_TRUE(firstSharedAgain.wait());
  outside = ProjectReadLock::share(handle);
  scopesEnd.set();
  first.join();
  second.join();
  ASSERT_TRUE(ofFirst != nullptr && ofSecond != nullptr && firstAgain != nullptr);
  EXPECT_EQ(firstAgain.get(), ofFirst.get())
      << "the first thread's scope did not hand out its own lock";
  EXPECT_NE(ofSecond.get(), ofFirst.get())
      << "the second thread's share was the first thread's scope's lock";
  EXPECT_NE(outside.get(), ofFirst.get())
      << "a thread without a scope got the first thread's scope's lock";
  EXPECT_NE(outside.get(), ofSecond.get())
      << "a thread without a scope got the second thread's scope's lock";
}

}  // namespace
}  // namespace Orvanta
